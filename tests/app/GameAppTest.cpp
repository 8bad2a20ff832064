/*
 * Starts a GameApp inside the test process and inspects its runtime, scenes and services. Most
 * tests go through the fixture's Start; those that need an unusual configuration build their own
 * GameApp and call its Start, which reports a refusal through an error string. Time advances by
 * calling Step or by running a scenario script, so the tests count frames and do not wait on a
 * clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/pilot/Autopilot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "game/services/AdSimulatorOverlay.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "tests/support/AppTestFixture.h"

namespace {

using GameAppTest = AppTestFixture;

TEST_F(GameAppTest, SetsUpEverySystemHeadless) {
    Start();
    Runtime& rt = app->runtime();
    EXPECT_NE(rt.GetSystem<InputSystem>(), nullptr);
    EXPECT_NE(rt.GetSystem<EventSystem>(), nullptr);
    EXPECT_NE(rt.GetSystem<PhysicsWorld>(), nullptr);
    EXPECT_NE(rt.GetSystem<TweenEngine>(), nullptr);
    // An assertion that stops the test, because the next lines dereference the audio system.
    ASSERT_NE(rt.GetSystem<AudioSystem>(), nullptr);
    EXPECT_NE(rt.GetSystem<AudioSystem>()->nullBackend(), nullptr) << "headless sound goes to the recorder";
    EXPECT_EQ(rt.GetSystem<AudioSystem>()->clips().contentRoot(), AppFixtureContent());
    ASSERT_NE(rt.GetSystem<RenderSystem>(), nullptr);
    EXPECT_NE(SceneLibrary::Current(), nullptr);
    EXPECT_FALSE(app->hasWindow());
    // The fixture's content lists two scenes, with build indexes 0 and 1; with no scene asked for,
    // the run begins in 0.
    EXPECT_EQ(rt.sceneCountInBuildSettings(), 2);
    EXPECT_EQ(rt.activeScene().buildIndex, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite3")) << "the store opens in --data-dir";
}

TEST_F(GameAppTest, StartsTheLocalAdAndAnalyticsServices) {
    ads = AdFill::None;
    Start();
    ASSERT_TRUE(AdsUtility::adServiceExists());
    GameObject* overlay = GameObject::Find("AdSimulator");
    ASSERT_NE(overlay, nullptr);
    // Living in the persistent scene, the overlay is not tied to the active one.
    EXPECT_EQ(overlay->scene(), &app->runtime().persistentScene());
    // With AdFill::None there is no video to play, so after one step the request shows up as a
    // toast.
    AdsUtility::showRewardedVideo();
    app->Step();
    EXPECT_EQ(overlay->GetComponent<AdSimulatorOverlay>()->toastText, AdsUtility::NoVideoMessage) << "--ads none";

    CustomAnalytics::logDesignEvent("UserStarted_1");
    // The file can be read while the app still runs, because the sink flushes each line. Taking
    // the first line also shows that no other event was logged before this one.
    std::ifstream lines(dir / "data" / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_NE(line.find("\"name\":\"UserStarted_1\""), std::string::npos) << line;
}

TEST_F(GameAppTest, StartsInTheSceneAskedFor) {
    Start(1);
    EXPECT_EQ(app->runtime().activeScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("Marker"), nullptr);
}

TEST_F(GameAppTest, ASeedRepeatsTheRandomNumbers) {
    Start();
    const float first[] = {Random::value(), Random::value(), Random::value()};
    // The first app is destroyed before the second starts, so the numbers drawn below come from a
    // fresh start with the same seed.
    app.reset();
    Start();
    EXPECT_EQ(app->seed(), 7u);
    for (float v : first) EXPECT_EQ(Random::value(), v);
}

TEST_F(GameAppTest, WithoutABuildListItRunsAnEmptySceneAndSaysSo) {
    std::filesystem::create_directories(dir / "empty");
    GameApp::Config config;
    config.contentDir = (dir / "empty").string();
    config.out = &out;
    app = std::make_unique<GameApp>(config);
    std::string error;
    ASSERT_TRUE(app->Start(error)) << error;
    EXPECT_NE(out.str().find("No build list"), std::string::npos) << out.str();
    EXPECT_FALSE(app->hasBuildList());
    // An existing but empty content folder is enough to keep stepping, and each step counts as one
    // frame.
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(app->Step());
    EXPECT_EQ(Time::frameCount(), 120);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameAppTest, AStartSceneOutsideTheBuildListIsRefused) {
    GameApp::Config config;
    config.contentDir = AppFixtureContent();
    // The first index past the end of the two listed scenes, 0 and 1.
    config.scene = 2;
    config.out = &out;
    app = std::make_unique<GameApp>(config);
    std::string error;
    EXPECT_FALSE(app->Start(error));
    EXPECT_NE(error.find("no scene with build index 2"), std::string::npos) << error;
    EXPECT_NE(error.find("it lists 2"), std::string::npos) << error;
}

// Records how the app calls its pilot.
class RecordingPilot : public Autopilot {
public:
    // Keeps a reference to the caller's list, so the calls can still be read after the app has
    // taken ownership of the pilot. The list must outlive every call made to the pilot.
    explicit RecordingPilot(std::vector<std::string>& calls) : calls_(calls) {}
    bool available() const override { return true; }
    std::string name() const override { return "recording"; }
    void Engage() override { calls_.push_back("engage"); }
    void Disengage() override { calls_.push_back("disengage"); }
    // A frame of 1/60 s is about 0.01667, inside this window; any other length is recorded as
    // different text and breaks the comparison of the lists.
    void Drive(float dt) override { calls_.push_back(dt > 0.016f && dt < 0.017f ? "drive" : "drive with a wrong dt"); }

private:
    std::vector<std::string>& calls_;
};

TEST_F(GameAppTest, AnEngagedAutopilotDrivesEveryFrame) {
    Start();
    std::vector<std::string> calls;
    app->SetAutopilot(std::make_unique<RecordingPilot>(calls));
    // Four frames run, but only the two between on and off may reach Drive. The first frame shows
    // that an installed pilot waits to be engaged, and the last that it stops after Disengage.
    ScenarioRunner::Outcome o = Run("frames 1\nautopilot on\nframes 2\nautopilot off\nframes 1\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(calls, (std::vector<std::string>{"engage", "drive", "drive", "disengage"}));
    EXPECT_EQ(out.str().find("No autopilot"), std::string::npos);
}

TEST_F(GameAppTest, PhysicsRunsAndItsFieldsAreReadable) {
    Start();
    Object("Cube")->AddComponent<Rigidbody>();
    // The script is meant to fail, and at its third line. Getting that far proves that the
    // isKinematic field was read and matched; the third line then asks for a position the falling
    // cube has left.
    ScenarioRunner::Outcome o =
        Run("expect field Cube Rigidbody.isKinematic = false\n"
            "wait 1\n"
            "expect field Cube Transform.position = 1,2.5,-3\n");
    EXPECT_FALSE(o.ok) << "a body with gravity falls during the wait";
    EXPECT_EQ(o.message.rfind("script.txt:3:", 0), 0u) << o.message;
    EXPECT_LT(Object("Cube")->transform->position().y, 0.0f);
}

}  // namespace
