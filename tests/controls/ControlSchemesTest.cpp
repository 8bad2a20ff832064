// The control schemes of the level controller: the choice at the first
// flight, the schemes applied from the saved choice, the delayed re-enabling
// on real time, choosing from the pause dialog, and the calibration request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/DeviceTilt.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/controls/ControllerLog.h"
#include "game/controls/TiltInput.h"
#include "tests/play/PanelsScene.h"
#include "tests/support/RecordingAnalytics.h"

namespace play_test {
namespace {

// Notes when its object is switched on and off, in real seconds.
class SwitchRecorder : public Behaviour {
public:
    // Each entry holds the new state and its moment. Real time is used because game time almost
    // stands still in a paused game.
    std::vector<std::pair<std::string, double>> calls;
    void OnEnable() override { calls.emplace_back("on", Time::realtimeSinceStartup()); }
    void OnDisable() override { calls.emplace_back("off", Time::realtimeSinceStartup()); }
};

// Adds a recorder to the stick's group and to the tilt's, and counts the click sounds from just
// before OK is pressed.
class ControlSchemes : public PanelsScene {
protected:
    // Starts a flight up to the press of OK, where the scheme is applied. A stored 1 means the
    // stick and 2 the tilt; a negative argument stores nothing, which makes it a first flight.
    void Fly(int32_t storedScheme = -1) {
        if (storedScheme >= 0) PlayerPrefs::SetInt("ControllerType", storedScheme);
        Load();
        AddPanels();
        // Both groups start switched off, so one found active later was switched on by the
        // controller.
        joystick->SetActive(false);
        tilt->SetActive(false);
        stickRecord = joystick->AddComponent<SwitchRecorder>();
        tiltRecord = tilt->AddComponent<SwitchRecorder>();
        // Drops whatever was noted during the setup, so the records begin with OK.
        stickRecord->calls.clear();
        tiltRecord->calls.clear();
        // Taken before OK, so OK's own click is included in what Clicks() returns.
        clicksBefore = Plays(kClickClip);
        gh->Ok_Dialogue_Pressed();
    }
    int Clicks() const { return Plays(kClickClip) - clicksBefore; }

    SwitchRecorder* stickRecord = nullptr;
    SwitchRecorder* tiltRecord = nullptr;
    int clicksBefore = 0;
};

TEST_F(ControlSchemes, TheFirstFlightAsksAndTheFirstChoiceExplainsStoresAndSwitchesTheStickOffAndOnAgain) {
    Fly();
    EXPECT_TRUE(choice->activeSelf());
    EXPECT_FALSE(joystick->activeSelf()) << "no scheme until the player chooses";
    EXPECT_FALSE(tilt->activeSelf());
    EXPECT_FALSE(body->isKinematic()) << "the flight itself goes on";

    // Taken before the choice, since both delays are measured from it.
    const double chosenAt = Time::realtimeSinceStartup();
    gh->JoystickController();
    EXPECT_TRUE(gh->isJoystick);
    EXPECT_TRUE(help->activeSelf());
    // The default of 0 is no scheme's number, so reading 1 proves that the choice was stored.
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", 0), 1);
    EXPECT_FALSE(choice->activeSelf());
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_FALSE(tilt->activeSelf());
    EXPECT_EQ(Clicks(), 2) << "OK's click and the choice's";

    RunReal(1.5);
    // The entries are the choice's own "on", an "off" 1 second later and an "on" a quarter of a
    // second after that. The 1.5 seconds run past both marks.
    ASSERT_EQ(stickRecord->calls.size(), 3u);
    EXPECT_EQ(stickRecord->calls[1].first, "off");
    EXPECT_NEAR(stickRecord->calls[1].second - chosenAt, 1.0, 0.02);
    EXPECT_EQ(stickRecord->calls[2].first, "on");
    EXPECT_NEAR(stickRecord->calls[2].second - chosenAt, 1.25, 0.02);
    EXPECT_TRUE(joystick->activeSelf());

    // Hidden by hand, so that a second choice showing the help again would be noticed.
    help->SetActive(false);
    gh->TiltController();
    EXPECT_FALSE(help->activeSelf()) << "only the very first choice shows the help";
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", 0), 2);
    EXPECT_FALSE(gh->isJoystick);
    EXPECT_TRUE(tilt->activeSelf());
    EXPECT_FALSE(joystick->activeSelf());
}

// One stored choice and what OK must make of it. An unknown number such as 7 switches on neither
// group and plays no second click.
struct StoredCase {
    const char* name;
    int32_t stored;
    bool stick, tilt;
    int clicks;  // after OK's own
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoredCase. Failures then show the name instead of raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class StoredScheme : public ControlSchemes, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredScheme, IsAppliedAtOkWithoutAskingOrExplaining) {
    const StoredCase& c = GetParam();
    Fly(c.stored);
    EXPECT_FALSE(choice->activeSelf());
    EXPECT_FALSE(help->activeSelf());
    EXPECT_EQ(joystick->activeSelf(), c.stick);
    EXPECT_EQ(tilt->activeSelf(), c.tilt);
    // A known scheme gives 1 + 1 = 2 clicks, the unknown one 1 + 0 = 1.
    EXPECT_EQ(Clicks(), 1 + c.clicks);
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", 0), c.stored) << "nothing resets the choice";
}

// The lambda's names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ControlSchemes, StoredScheme,
                         ::testing::Values(StoredCase{"Joystick", 1, true, false, 1}, StoredCase{"Tilt", 2, false, true, 1},
                                           StoredCase{"UnknownValue", 7, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stick is stored both times, so the first round chooses the scheme already in use and the
// second changes it. The dialog must close either way.
TEST_F(ControlSchemes, ChoosingFromThePauseDialogClosesItAndResumes) {
    for (bool stick : {true, false}) {
        SCOPED_TRACE(stick ? "joystick" : "tilt");
        Fly(1);
        gh->GamePaused();
        ASSERT_TRUE(paused->activeSelf());
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.001f);
        stick ? gh->JoystickController() : gh->TiltController();
        EXPECT_FALSE(paused->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

// At a time scale of 0.001 a game-time delay of 1.25 seconds would take 1250 real ones, so seeing
// both switches within 1.3 shows that real time is counted.
TEST_F(ControlSchemes, TheSwitchingOffAndOnAgainCountsRealTimeInAPausedGame) {
    Fly(2);
    gh->GamePaused();
    // Removes the "on" that OK caused, leaving only the delayed pair.
    tiltRecord->calls.clear();
    RunReal(1.3);
    ASSERT_EQ(tiltRecord->calls.size(), 2u);
    EXPECT_EQ(tiltRecord->calls[0].first, "off");
    EXPECT_EQ(tiltRecord->calls[1].first, "on");
}

TEST_F(ControlSchemes, OnlyTheStickSchemeTellsTheTutorialAlsoWhenItsPanelIsHidden) {
    Fly(2);
    tutorial->ObjectsOnInStart(true);  // the opening hints up, as an enabled panel shows them
    ASSERT_TRUE(Shows(0));
    // Tilt is tried first, while the opening hint is still up; after the stick's call that hint is
    // gone and could show nothing.
    gh->TiltController();
    EXPECT_TRUE(Shows(0)) << "tilt leaves the tutorial alone";
    ASSERT_FALSE(tutorialPanel->activeSelf());
    gh->JoystickController();
    EXPECT_FALSE(Shows(0));
    EXPECT_TRUE(Shows(1)) << "the stick hint";
}

TEST_F(ControlSchemes, CalibrationRequestsAreOneShotAndWaitForATiltInputOfTheirAxis) {
    Fly(2);
    // Placed under the tilt group, which the stored scheme has switched on, so the component runs.
    GameObject* forward = GameObject::Create("ForwardTilt", tilt->transform);
    auto* input = forward->AddComponent<TiltInput>();
    input->mapping.axisName = "Mouse X";
    runtime.GetOrAddSystem<InputSystem>();
    Input::SetAcceleration(DeviceTilt(0, 7));
    gh->CaliberatedFunc();
    EXPECT_TRUE(gh->CaliberatedForward);
    EXPECT_TRUE(gh->CaliberatedSideWays);
    RunReal(0.05);
    // The forward request is used up by the one tilt input present, which stores the negative of
    // the measured 7 degrees. The sideways request stays pending.
    EXPECT_FALSE(gh->CaliberatedForward);
    EXPECT_TRUE(gh->CaliberatedSideWays) << "no sideways tilt input has run";
    EXPECT_NEAR(input->angleCaliberatedForward, -7, 1e-3f);
    RunReal(0.05);
    EXPECT_NEAR(input->angleCaliberatedForward, -7, 1e-3f) << "no second calibration without a second press";
    // The input state is shared between tests, so the tilt set here must not reach the next one.
    Input::Reset();
}

TEST_F(ControlSchemes, TheChoiceIsReportedToAnalytics) {
    Load();
    auto* log = gh->gameObject->AddComponent<ControllerLog>();
    // Created after the scene has loaded, so the loading's own reports stay out of the exact list
    // compared below.
    RecordingAnalytics analytics;
    log->JoystickLog();
    log->TiltLog();
    EXPECT_EQ(analytics.events(),
              (std::vector<std::string>{"UserSelectedController_Joystick", "UserSelectedController_Tilt"}));
}

}  // namespace
}  // namespace play_test
