#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "tests/play/MiniGameplayScene.h"

namespace {
// Writes its label into `log` each time its object becomes active.
class EnableLog : public Behaviour {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    void OnEnable() override {
        if (log) log->push_back(label);
    }
};

class GameHandlerStart : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};
}  // namespace

TEST_F(GameHandlerStart, SavedChoiceSelectsLevelAndAeroplane) {
    struct Case {
        const char* name;
        int savedLevel, savedPlane;  // -1: not saved
        int level, plane;
    };
    const Case cases[] = {
        {"nothing saved", -1, -1, 0, 0},
        {"level 1 with aeroplane 1", 1, 1, 1, 1},
        {"level outside the scene", 7, 0, 0, 0},
        {"aeroplane outside the scene", 1, -3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (c.savedLevel >= 0 || c.savedLevel < -1) PlayerPrefs::SetInt("CurrentLevel", c.savedLevel);
        if (c.savedPlane != -1) PlayerPrefs::SetInt("CurrentPlane", c.savedPlane);
        MiniGameplayScene s;
        EXPECT_EQ(s.gh->LevelNo, c.level);
        EXPECT_EQ(s.gh->PlaneNo, c.plane);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(s.levels[i]->activeSelf(), i == c.level);
            EXPECT_EQ(s.planes[i]->activeSelf(), i == c.plane);
        }
        EXPECT_TRUE(s.objective->activeSelf());
        EXPECT_EQ(s.objectiveText->text, s.gh->LevelObjectives[c.level]);
        EXPECT_EQ(GameHandler::gh.get(), s.gh);
    }
}

TEST_F(GameHandlerStart, AeroplaneTakesSpawnPositionAndKeepsItsRotation) {
    PlayerPrefs::SetInt("CurrentLevel", 1);
    MiniGameplayScene s;
    Transform* plane = s.planes[0]->transform;
    Vector3 p = plane->position();
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 50);
    EXPECT_FLOAT_EQ(p.z, 10);
    EXPECT_NEAR(plane->eulerAngles().y, 30, 1e-3);
    EXPECT_TRUE(s.planes[0]->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(GameHandlerStart, OnlyTheSeaplaneMakesTheWaterSolid) {
    struct Case {
        int plane;
        bool seaplane;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.plane);
        PlayerPrefs::SetInt("CurrentPlane", c.plane);
        MiniGameplayScene s({}, 3);
        ASSERT_EQ(s.gh->PlaneNo, c.plane);
        EXPECT_EQ(s.gh->WaterLanding, c.seaplane);
        EXPECT_EQ(s.water->GetComponent<BoxCollider>()->isTrigger(), !c.seaplane);
        EXPECT_EQ(s.gh->Water.get(), c.seaplane ? s.water : nullptr);
    }
}

TEST_F(GameHandlerStart, LoadingCoverLeavesAfterFourRealSecondsEvenWhenPaused) {
    MiniGameplayScene s;
    s.runtime->RunSeconds(1);
    s.gh->GamePaused();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    s.runtime->RunSeconds(2.9);
    EXPECT_TRUE(s.loading->activeSelf());
    s.runtime->RunSeconds(0.2);
    EXPECT_FALSE(s.loading->activeSelf());
}

TEST_F(GameHandlerStart, PauseAndResumeSetTheTimeScaleAndTheEngineSound) {
    MiniGameplayScene s;
    s.runtime->RunSeconds(4.5);
    s.gh->Ok_Dialogue_Pressed();
    auto* engine = s.planes[0]->GetComponent<AudioSource>();
    engine->Play();
    Time::timeScale(1.5f);  // the speed toggle
    s.gh->GamePaused();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_TRUE(s.paused->activeSelf());
    EXPECT_FALSE(engine->isPlaying());
    s.gh->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(s.paused->activeSelf());
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(GameHandlerStart, OkReleasesTheAeroplaneAndShowsTheExtrasOfEveryKindInOrder) {
    struct Case {
        const char* name;
        bool tutorial, race, timerBalloons, landing;
        std::vector<std::string> shown;  // in the order they become active
    };
    const Case cases[] = {
        {"tutorial", true, false, false, false, {"counter", "counter 1", "tutorial"}},
        {"race", false, true, false, false, {"race"}},
        {"timed balloons", false, false, true, false, {"counter", "counter 2", "timer"}},
        {"landing", false, false, false, true, {"counter", "counter 1"}},
        {"every kind", true, true, true, true, {"counter", "counter 1", "tutorial", "race", "counter 2", "timer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniGameplayScene s([&](std::vector<LevelHandler*>& levels) {
            levels[0]->isTutorialLevel = c.tutorial;
            levels[0]->isRaceLevel = c.race;
            levels[0]->isTimerBaloonLevel = c.timerBalloons;
            levels[0]->isLandingLevel = c.landing;
        });
        std::vector<std::string> shown;
        auto watch = [&](GameObject* go, const char* label) {
            ASSERT_FALSE(go->activeInHierarchy()) << label;
            auto* log = go->AddComponent<EnableLog>();
            log->label = label;
            log->log = &shown;
        };
        watch(s.counter, "counter");
        const char* children[] = {"counter 0", "counter 1", "counter 2"};
        for (int i = 0; i < 3; ++i) watch(s.counterChildren[i], children[i]);
        watch(s.tutorial, "tutorial");
        watch(s.race, "race");
        watch(s.timer, "timer");
        s.runtime->RunSeconds(4.5);
        ASSERT_TRUE(shown.empty()) << "nothing before OK";

        s.gh->Ok_Dialogue_Pressed();
        EXPECT_EQ(s.topBar->text, "Top line 0");
        EXPECT_FALSE(s.planes[0]->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(GameHandlerStart, LevelWithoutKindGetsOnlyTheTopBarAndTheRelease) {
    MiniGameplayScene s;
    s.runtime->RunSeconds(4.5);
    s.gh->Ok_Dialogue_Pressed();
    EXPECT_EQ(s.topBar->text, "Top line 0");
    EXPECT_FALSE(s.planes[0]->GetComponent<Rigidbody>()->isKinematic());
    for (GameObject* go : {s.counter, s.tutorial, s.race, s.timer}) EXPECT_FALSE(go->activeSelf()) << go->name;
}

TEST_F(GameHandlerStart, RestartAndHomeLeaveAtFullSpeedWithTheMenuOnItsMainScreen) {
    struct Case {
        const char* name;
        void (GameHandler::*leave)();
        int scene;
    };
    for (const Case& c : {Case{"restart", &GameHandler::Restart, 1}, Case{"home", &GameHandler::Home, 0}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 2);
        MiniGameplayScene s;
        s.gh->GamePaused();
        (s.gh->*c.leave)();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("COMING_FROM_GAMEPLAY", -1), 0);
        s.runtime->RunFrames(1);
        ASSERT_EQ(s.requestedScenes.size(), 1u);
        EXPECT_EQ(s.requestedScenes[0], c.scene);
    }
}

TEST_F(GameHandlerStart, GameplayMusicPlaysFromStartAndStopsWhenTheSceneIsLeft) {
    MiniGameplayScene s;
    AudioSource* music = s.sound->gamePlay.get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(s.sound->mainMenu->isPlaying());
    s.gh->Home();
    s.runtime->RunFrames(1);  // the scene unloads; the sound manager survives
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(GameHandler::gh);
}

TEST_F(GameHandlerStart, LevelCountsEveryChildOfItsRingsParent) {
    MiniGameplayScene s;  // level 0 has 3 rings, one of them inactive
    EXPECT_EQ(s.levels[0]->GetComponent<LevelHandler>()->TotalRings, 3);
    EXPECT_EQ(s.ringText->text, "0/3");
}
