/*
 * Checks how the gameplay scene starts and how it is left: the saved choice of level and
 * aeroplane, the loading cover, the objective's OK, pause and resume, restart and home. Tests set
 * the counts, flags, `kind` and `furnish` before Load() or Build(), because the build reads them;
 * only then do they run time and call the controller. The parameterised suites share the
 * GameHandlerStart set-up and differ only in their case tables. Where order matters, EnableLog
 * turns activations into a list that can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "tests/support/GameplayFixture.h"

namespace play_test {
namespace {
// Writes its label into `log` each time its object becomes active.
class EnableLog : public Behaviour {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    void OnEnable() override {
        // The log belongs to the test and is null until the test sets it; an enable that comes
        // earlier is passed over.
        if (log) log->push_back(label);
    }
};

// Two levels and two aeroplanes, held as the game's scene holds them until
// the objective's OK.
class GameHandlerStart : public GameplayFixture {
protected:
    // Set in the constructor, ahead of any build, so a test can still change a value before it
    // loads, as the Seaplane suite does with planeCount.
    GameHandlerStart() {
        planeCount = 2;
        levelCount = 2;
        planesWaitForOk = true;
        hudWaitsForOk = true;
    }
};

struct SavedChoiceCase {
    const char* name;
    // As -1 is taken for "not saved", an index below zero has to be tried with another value, such
    // as -3.
    int savedLevel, savedPlane;  // -1: not saved
    int level, plane;
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const SavedChoiceCase& c, std::ostream* os) { *os << c.name; }

class SavedChoice : public GameHandlerStart, public ::testing::WithParamInterface<SavedChoiceCase> {};

TEST_P(SavedChoice, SelectsLevelAndAeroplane) {
    const SavedChoiceCase& c = GetParam();
    // The key is left out altogether when nothing is saved, so the controller has to fall back on
    // its own default.
    if (c.savedLevel != -1) PlayerPrefs::SetInt("CurrentLevel", c.savedLevel);
    if (c.savedPlane != -1) PlayerPrefs::SetInt("CurrentPlane", c.savedPlane);
    Build();
    // Each index is corrected on its own: level 7 of two becomes 0, while aeroplane -3 becomes 0
    // and leaves the saved level 1 as it is.
    EXPECT_EQ(gh->LevelNo, c.level);
    EXPECT_EQ(gh->PlaneNo, c.plane);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(levels[i]->activeSelf(), i == c.level);
        EXPECT_EQ(planes[i]->activeSelf(), i == c.plane);
    }
    EXPECT_TRUE(objective->activeSelf());
    EXPECT_EQ(objectiveText->text, gh->LevelObjectives[c.level]);
    EXPECT_EQ(GameHandler::gh.get(), gh);
}

INSTANTIATE_TEST_SUITE_P(GameHandlerStart, SavedChoice,
                         ::testing::Values(SavedChoiceCase{"NothingSaved", -1, -1, 0, 0},
                                           SavedChoiceCase{"LevelOneWithAeroplaneOne", 1, 1, 1, 1},
                                           SavedChoiceCase{"LevelOutsideTheScene", 7, 0, 0, 0},
                                           SavedChoiceCase{"AeroplaneOutsideTheScene", 1, -3, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameHandlerStart, AeroplaneTakesSpawnPositionAndKeepsItsRotation) {
    // Runs during the build, so the spawn point has moved and the aeroplane has turned before the
    // controller brings the two together.
    furnish = [this] {
        spawn->position({200, 50, 10});
        plane->transform->rotation(Quat::Euler(0, 30, 0));
    };
    Load(1, 0);
    Transform* flown = planes[0]->transform;
    Vector3 p = flown->position();
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 50);
    EXPECT_FLOAT_EQ(p.z, 10);
    // The spawn point was given no turn, so a heading still at 30 degrees shows that only its
    // position was taken.
    EXPECT_NEAR(flown->eulerAngles().y, 30, 1e-3);
    EXPECT_TRUE(planes[0]->GetComponent<Rigidbody>()->isKinematic());
}

class Seaplane : public GameHandlerStart, public ::testing::WithParamInterface<int> {};

TEST_P(Seaplane, OnlyTheSeaplaneMakesTheWaterSolid) {
    const int planeNo = GetParam();
    const bool seaplane = planeNo == kSeaplane;
    // With the default of two, index 2 would lie outside the row and fall back to aeroplane 0; the
    // ASSERT on PlaneNo guards against testing the wrong one.
    planeCount = 3;
    withWater = true;
    Load(0, planeNo);
    ASSERT_EQ(gh->PlaneNo, planeNo);
    EXPECT_EQ(gh->WaterLanding, seaplane);
    // A trigger lets the aeroplane pass through the water; a collider that is not one holds it up.
    EXPECT_EQ(water->GetComponent<BoxCollider>()->isTrigger(), !seaplane);
    EXPECT_EQ(gh->Water.get(), seaplane ? water : nullptr);
}

INSTANTIATE_TEST_SUITE_P(GameHandlerStart, Seaplane, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Aeroplane" + std::to_string(info.param); });

TEST_F(GameHandlerStart, LoadingCoverLeavesAfterFourRealSecondsEvenWhenPaused) {
    Load();
    runtime.RunSeconds(1);
    gh->GamePaused();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    // This makes 3.9 real seconds, and the next run 4.1. By game time only about 1.003 s would
    // have passed, so a cover timed that way would still be up.
    runtime.RunSeconds(2.9);
    EXPECT_TRUE(loading->activeSelf());
    runtime.RunSeconds(0.2);
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(GameHandlerStart, PauseAndResumeSetTheTimeScaleAndTheEngineSound) {
    Load();
    runtime.RunSeconds(4.5);
    gh->Ok_Dialogue_Pressed();
    auto* engine = planes[0]->GetComponent<AudioSource>();
    // Started by hand, so that the pause has a sound to silence and the resume one to bring back.
    engine->Play();
    Time::timeScale(1.5f);  // the speed toggle
    gh->GamePaused();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_TRUE(paused->activeSelf());
    EXPECT_FALSE(engine->isPlaying());
    gh->Resume();
    // Resume goes to normal speed, not back to the 1.5 that was set before the pause.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(paused->activeSelf());
    EXPECT_TRUE(engine->isPlaying());
}

struct ExtrasCase {
    const char* name;
    bool tutorial, race, timerBalloons, landing;
    std::vector<std::string> shown;  // in the order they become active
};
void PrintTo(const ExtrasCase& c, std::ostream* os) { *os << c.name; }

class Extras : public GameHandlerStart, public ::testing::WithParamInterface<ExtrasCase> {};

TEST_P(Extras, OkReleasesTheAeroplaneAndShowsTheExtrasOfEveryKindInOrder) {
    const ExtrasCase& c = GetParam();
    kind.tutorial = c.tutorial;
    kind.race = c.race;
    kind.timerBalloons = c.timerBalloons;
    kind.landing = c.landing;
    Load();
    std::vector<std::string> shown;
    auto watch = [&](GameObject* go, const char* label) {
        // An object already active would not be enabled again on OK, and its label would be
        // missing from the log.
        ASSERT_FALSE(go->activeInHierarchy()) << label;
        auto* enableLog = go->AddComponent<EnableLog>();
        enableLog->label = label;
        enableLog->log = &shown;
    };
    watch(counter, "counter");
    const char* children[] = {"counter 0", "counter 1", "counter 2"};
    // Child 0 is watched although no case expects it, so showing it by mistake would break the
    // comparison.
    for (int i = 0; i < 3; ++i) watch(counterChildren[i], children[i]);
    watch(tutorialPanel, "tutorial");
    watch(race, "race");
    watch(timerPanel, "timer");
    runtime.RunSeconds(4.5);
    ASSERT_TRUE(shown.empty()) << "nothing before OK";

    gh->Ok_Dialogue_Pressed();
    EXPECT_EQ(topBar->text, "Top line 0");
    EXPECT_FALSE(planes[0]->GetComponent<Rigidbody>()->isKinematic());
    // Comparing whole lists checks order, gaps and repeats together. In EveryKind the tutorial and
    // the landing share "counter 1", yet it is listed once, as a second SetActive(true) enables
    // nothing.
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    GameHandlerStart, Extras,
    ::testing::Values(
        ExtrasCase{"Tutorial", true, false, false, false, {"counter", "counter 1", "tutorial"}},
        ExtrasCase{"Race", false, true, false, false, {"race"}},
        ExtrasCase{"TimedBalloons", false, false, true, false, {"counter", "counter 2", "timer"}},
        ExtrasCase{"Landing", false, false, false, true, {"counter", "counter 1"}},
        ExtrasCase{"EveryKind", true, true, true, true,
                   {"counter", "counter 1", "tutorial", "race", "counter 2", "timer"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameHandlerStart, LevelWithoutKindGetsOnlyTheTopBarAndTheRelease) {
    Load();
    runtime.RunSeconds(4.5);
    gh->Ok_Dialogue_Pressed();
    EXPECT_EQ(topBar->text, "Top line 0");
    EXPECT_FALSE(planes[0]->GetComponent<Rigidbody>()->isKinematic());
    for (GameObject* go : {counter, tutorialPanel, race, timerPanel}) EXPECT_FALSE(go->activeSelf()) << go->name;
}

struct LeaveCase {
    const char* name;
    void (GameHandler::*leave)();
    int scene;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leave : public GameHandlerStart, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, AtFullSpeedWithTheMenuOnItsMainScreen) {
    const LeaveCase& c = GetParam();
    // Starts at a value other than 0, so the 0 read below must have been written on leaving; the
    // default of -1 would give away a missing key.
    PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 2);
    Load();
    GameHandler* handler = gh;  // GCC's vptr check misreads `(gh->*c.leave)()` on a fixture member
    // Leaving from the pause means the time scale has to be brought back from 0.001.
    handler->GamePaused();
    (handler->*c.leave)();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("COMING_FROM_GAMEPLAY", -1), 0);
    runtime.RunFrames(1);
    // Exactly one load: a second request would show here even if it were for the same scene.
    ASSERT_EQ(loadedScenes.size(), 1u);
    EXPECT_EQ(loadedScenes[0], c.scene);
}

INSTANTIATE_TEST_SUITE_P(GameHandlerStart, Leave,
                         ::testing::Values(LeaveCase{"Restart", &GameHandler::Restart, 1},
                                           LeaveCase{"Home", &GameHandler::Home, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameHandlerStart, GameplayMusicPlaysFromStartAndStopsWhenTheSceneIsLeft) {
    Load();
    // Taken while the scene is loaded; the source can still be asked afterwards because it lives
    // with the sound manager, not with the level controller.
    AudioSource* music = sound->gamePlay.get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(sound->mainMenu->isPlaying());
    gh->Home();
    runtime.RunFrames(1);  // the scene unloads; the sound manager survives
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_FALSE(music->isPlaying());
    // The static reference must not outlast its controller, which went with the scene.
    EXPECT_FALSE(GameHandler::gh);
}

TEST_F(GameHandlerStart, LevelCountsEveryChildOfItsRingsParent) {
    furnish = [this] {
        // The middle ring is inactive, so a count of active children alone would give 2 instead of
        // 3.
        for (int r = 0; r < 3; ++r) GameObject::Create("Ring", rings->transform)->SetActive(r != 1);
    };
    Load();
    EXPECT_EQ(level->TotalRings, 3);
    EXPECT_EQ(ringText->text, "0/3");
}

}  // namespace
}  // namespace play_test
