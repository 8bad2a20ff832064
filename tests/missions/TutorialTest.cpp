// The in-flight tutorial: the control effects taken away and given back, the
// order of its steps with their texts and hints for each scheme, the exact
// thresholds of its two waits, the trigger that starts it, and the back key
// that still reaches the pause dialog while a step holds the world frozen.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/controls/VirtualInputManager.h"
#include "game/missions/TutorialStart.h"
#include "game/play/BackKeyPause.h"
#include "tests/play/PanelsScene.h"

namespace play_test {
namespace {

using VIM = VirtualInputManager;
// The time scale a step sets while it waits for the stick; the tests compare it with Scale().
constexpr float kFrozen = TutorialHandler::kFrozen;

class Tutorial : public PanelsScene {
protected:
    // Axis values are static and outlive a test. Without this reset, a stick left at -1 by one
    // test would let the next one pass its pitch step at once. The destructor clears them again
    // for tests that use other fixtures.
    Tutorial() { VIM::Clear(); }
    ~Tutorial() override { VIM::Clear(); }

    // A tutorial level flown with the given scheme, OK pressed: the panel is up.
    void Start(bool stick, bool withPauseButton = true) {
        // Written before Load, so that whatever reads the preference while the level loads already
        // sees it. 1 stands for the stick and 2 for tilt.
        PlayerPrefs::SetInt("ControllerType", stick ? 1 : 2);
        Load();
        AddPanels();
        // The reference has to be gone before OK is pressed, because the opening of the tutorial
        // is what hides the button. The scene's own button object stays.
        if (!withPauseButton) tutorial->pauseButton = nullptr;
        level->isTutorialLevel = true;
        gh->Ok_Dialogue_Pressed();
    }
    // Counts a frame as 0.01 s of real time, so Frames(10) lasts 0.1 s even while the time scale
    // is almost zero.
    void Frames(int n = 1) { RunReal(n * 0.01); }
    float Scale() const { return Time::timeScale(); }
};

TEST_F(Tutorial, OpeningTakesTheControlEffectsAwayHidesThePauseButtonAndShowsTheOpeningHints) {
    Start(false);
    ASSERT_TRUE(tutorialPanel->activeSelf());
    EXPECT_EQ(flight->m_RollEffect, 0);
    EXPECT_EQ(flight->m_PitchEffect, 0);
    EXPECT_EQ(flight->m_YawEffect, 0);
    EXPECT_FALSE(pauseButton->activeSelf());
    EXPECT_TRUE(tutorialText->gameObject->activeSelf());
    EXPECT_EQ(tutorialText->text, "Guidance number 1") << "text 0 shows for an instant, then 1";
    EXPECT_TRUE(Shows(0));
    EXPECT_TRUE(Shows(1));

    tutorial->OnDragPressed();
    // The first drag sets this latch. The hints are then switched on by hand, and the second drag
    // must leave them showing.
    EXPECT_TRUE(tutorial->once);
    EXPECT_EQ(tutorialText->text, "");
    EXPECT_FALSE(Shows(0));
    EXPECT_FALSE(Shows(1));
    tutorial->ObjectsOnInStart(true);
    tutorial->OnDragPressed();
    EXPECT_TRUE(Shows(0)) << "only the first drag clears the hints";

    tutorial->OnJoystick();
    EXPECT_FALSE(Shows(0));
    EXPECT_TRUE(Shows(1)) << "the stick hint";
}

// Each index serves twice: as the number in the guidance text and as the number of the hint shown.
// Inverting the pitch changes only the pitch index, from 4 to 7 for the stick and from 2 to 6 for
// tilt; the roll index stays.
struct SchemeCase {
    const char* name;
    bool stick;
    int pitchIndex, rollIndex;
    bool inverted = false;  // pitch inverted in the settings
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

class TutorialSteps : public Tutorial, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(TutorialSteps, GiveBackPitchThenRollAndYawEachAfterAFrozenWaitForTheAskedDirection) {
    const SchemeCase& c = GetParam();
    PlayerPrefs::SetInt("INVERT_PITCH", c.inverted ? 1 : 0);
    Start(c.stick);
    tutorial->StartSteps();
    Frames(3);

    // Pitch step: frozen until the stick is held fully down.
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::StickDown);
    EXPECT_EQ(tutorialText->text, "Guidance number " + std::to_string(c.pitchIndex));
    EXPECT_TRUE(Shows(c.pitchIndex));
    // These are the pitch hints of the four cases, so a hint belonging to another scheme or pitch
    // setting is caught here.
    for (int other : {2, 4, 6, 7})
        if (other != c.pitchIndex) { EXPECT_FALSE(Shows(other)) << "hint " << other; }
    EXPECT_FLOAT_EQ(Scale(), kFrozen);
    VIM::SetAxis("Mouse Y", -0.99f);
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), kFrozen) << "-0.99 is not the stick held fully down";
    EXPECT_EQ(flight->m_PitchEffect, 0);
    VIM::SetAxis("Mouse Y", -1);
    Frames(2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(flight->m_PitchEffect, 0.8f);
    EXPECT_EQ(flight->m_RollEffect, 0) << "between the steps it answers pitch only";
    EXPECT_EQ(flight->m_YawEffect, 0);
    VIM::SetAxis("Mouse Y", 0);

    // 7.5 s of pitch flight, then the hints go and a 2 s pause.
    RunReal(7.4);
    EXPECT_TRUE(Shows(c.pitchIndex));
    RunReal(0.2);
    EXPECT_FALSE(Shows(c.pitchIndex));
    EXPECT_EQ(tutorialText->text, "");
    RunReal(1.8);
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::Nothing);
    RunReal(0.2);

    // Roll step: frozen until the stick is held to the right, past 0.5.
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::StickRight);
    EXPECT_EQ(tutorialText->text, "Guidance number " + std::to_string(c.rollIndex));
    EXPECT_TRUE(Shows(c.rollIndex));
    EXPECT_FLOAT_EQ(Scale(), kFrozen);
    VIM::SetAxis("Mouse X", 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), kFrozen) << "0.5 itself is not past 0.5";
    VIM::SetAxis("Mouse X", 0.51f);
    Frames(2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(flight->m_RollEffect, 0.8f);
    EXPECT_FLOAT_EQ(flight->m_YawEffect, 0.4f);
    EXPECT_FALSE(pauseButton->activeSelf());

    // 10 s of free flight, then the rings.
    RunReal(9.9);
    EXPECT_TRUE(Shows(c.rollIndex));
    RunReal(0.2);
    EXPECT_TRUE(pauseButton->activeSelf());
    EXPECT_FALSE(Shows(3));
    EXPECT_FALSE(Shows(5));
    EXPECT_EQ(gh->TopBarText->text, "Follow The Rings");
    EXPECT_TRUE(tutorialPanel->activeSelf());
    RunReal(1.0);
    EXPECT_FALSE(tutorialPanel->activeSelf()) << "the panel switches itself off a second later";
}

// The last argument turns the case name into the test name suffix, so names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialSteps,
                         ::testing::Values(SchemeCase{"Stick", true, 4, 5}, SchemeCase{"Tilt", false, 2, 3},
                                           SchemeCase{"StickInverted", true, 7, 5, true},
                                           SchemeCase{"TiltInverted", false, 6, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wait looks at where the stick is, not at a movement, so a stick held down before the steps
// begin counts.
TEST_F(Tutorial, AStickAlreadyHeldDownPassesThePitchStepAtOnce) {
    Start(true);
    VIM::SetAxis("Mouse Y", -1);
    tutorial->StartSteps();
    Frames(2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(flight->m_PitchEffect, 0.8f);
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::Nothing);
}

TEST_F(Tutorial, RunsTheSameWithoutAPauseButton) {
    Start(true, false);
    tutorial->StartSteps();
    VIM::SetAxis("Mouse Y", -1);
    // 9.6 s covers the 7.5 s flight and the 2 s pause, so the roll step is waiting when the stick
    // goes right. The 11.2 s after it cover the 10 s flight and the panel's last second.
    RunReal(9.6);
    VIM::SetAxis("Mouse X", 1);
    RunReal(11.2);
    EXPECT_EQ(gh->TopBarText->text, "Follow The Rings");
    EXPECT_FALSE(tutorialPanel->activeSelf());
    EXPECT_TRUE(pauseButton->activeSelf()) << "left as it was";
}

TEST_F(Tutorial, TheTriggerStartsTheStepsForEveryEntryOfThePlayerUntilThePanelIsOff) {
    TutorialStart* trigger = nullptr;
    furnish = [&] {
        GameObject* zone = AddTrigger("TutorialStart", 10, levelObject->transform, nullptr);
        trigger = zone->AddComponent<TutorialStart>();
    };
    Start(true);
    // The trigger component exists only once the level has been loaded inside Start, so the link
    // to the tutorial is made afterwards.
    trigger->TH = tutorial;
    Fly({0, 0, 50}, 0.4);
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::StickDown);
    EXPECT_FLOAT_EQ(Scale(), kFrozen);

    tutorialPanel->SetActive(false);
    // Checked before another frame runs, so switching the panel off must itself restore the time
    // scale.
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "a panel switched off mid-step leaves no frozen world behind";
    // Back to the origin, so that the aeroplane enters the zone a second time.
    plane->transform->position({0, 0, 0});
    Fly({0, 0, 50}, 0.4);
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::Nothing) << "no steps once the tutorial is over";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(Tutorial, TheBackKeyOpensThePauseDialogDuringAFrozenStepAndResumingFreezesAgain) {
    runtime.GetOrAddSystem<InputSystem>();
    Start(true);
    gh->gameObject->AddComponent<BackKeyPause>();
    tutorial->StartSteps();
    Frames(2);
    ASSERT_FLOAT_EQ(Scale(), kFrozen);
    ASSERT_FALSE(pauseButton->activeSelf()) << "the pause button is hidden";

    // A press is held for one frame and released for another, so that the next press counts as a
    // new one.
    Input::SimulateKeyDown(Key::Escape);
    Frames(1);
    Input::SimulateKeyUp(Key::Escape);
    Frames(1);
    EXPECT_TRUE(paused->activeSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.001f);
    // Fully down would pass the pitch step within two frames if the dialog were closed; three
    // frames under the dialog must not.
    VIM::SetAxis("Mouse Y", -1);
    Frames(3);
    EXPECT_EQ(tutorial->awaiting(), TutorialHandler::Awaiting::StickDown) << "no step passes under the pause dialog";

    // The stick is let go before the dialog closes, or the step would pass on resuming and the
    // scale would no longer be the frozen one.
    VIM::SetAxis("Mouse Y", 0);
    Input::SimulateKeyDown(Key::Escape);
    Frames(1);
    Input::SimulateKeyUp(Key::Escape);
    Frames(1);
    EXPECT_FALSE(paused->activeSelf()) << "the back key closes it again";
    EXPECT_FLOAT_EQ(Scale(), kFrozen) << "the step still waits, frozen";

    Input::SimulateKeyDown(Key::Escape);
    Frames(1);
    Input::SimulateKeyUp(Key::Escape);
    Frames(1);
    gh->Home();
    Frames(1);
    EXPECT_EQ(loadedScenes.back(), 0) << "Home is reachable";
    // Simulated key state is static, so it is cleared before another test runs.
    Input::Reset();
}

TEST_F(Tutorial, TheBackKeyLeavesTheCompleteAndFailurePanelsAlone) {
    runtime.GetOrAddSystem<InputSystem>();
    Start(true);
    gh->gameObject->AddComponent<BackKeyPause>();
    for (GameObject* panel : {levelComplete, failed}) {
        panel->SetActive(true);
        Input::SimulateKeyDown(Key::Escape);
        Frames(1);
        Input::SimulateKeyUp(Key::Escape);
        Frames(1);
        EXPECT_FALSE(paused->activeSelf()) << panel->name;
        // Switched off again so that the failure panel is tested without the complete panel behind
        // it.
        panel->SetActive(false);
    }
    Input::Reset();
}

}  // namespace
}  // namespace play_test
