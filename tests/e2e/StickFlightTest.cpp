// The shipped gameplay scene flown by hand through the on-screen stick: the
// aeroplane must turn and climb the way the stick asks.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/controls/VirtualInputManager.h"
#include "game/play/GameHandler.h"

namespace {
class StickFlight : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        GameApp::Config config;
        config.contentDir = PROPWASH_CONTENT_DIR;
        config.scene = 1;
        config.seed = 3;
        config.out = &out;
        app = std::make_unique<GameApp>(config);
        std::string error;
        ASSERT_TRUE(app->Start(error)) << error;
        runner = std::make_unique<ScenarioRunner>(*app);
    }
    void TearDown() override {
        runner.reset();
        app.reset();
        PlayerPrefs::DeleteAll();
    }
    void Run(const std::string& text) {
        ScenarioScript script;
        std::string error;
        ASSERT_TRUE(ScenarioScript::Parse(text, "flight.txt", script, error)) << error;
        ScenarioRunner::Outcome o = runner->Run(script);
        ASSERT_TRUE(o.ok) << o.message;
    }
    Transform* Plane() { return GameHandler::gh->CurrentPlane()->transform; }
    float Heading() { return std::atan2(Plane()->forward().x, Plane()->forward().z) * 57.29578f; }

    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<ScenarioRunner> runner;
};
}  // namespace

TEST_F(StickFlight, StickRightBanksAndTurnsRightAndStickBackClimbs) {
    // The first ring level (the tutorial, level 0, takes the stick away), with
    // the stick chosen at an earlier flight. Released at rest the aeroplane
    // first gathers speed, wings level.
    Run("set-pref int ControllerType 1\nset-pref int CurrentLevel 1\nset-pref int CurrentPlane 0\nload-scene 1\nwait 4.5\nclick ObjDialoguebg/Panel/OK\nwait 8\n");
    const float heading = Heading();
    const float height = Plane()->position().y;

    // Half the stick to the right, for three seconds: a right bank and a right turn.
    Run("drag Stick/Joystick 50 0\nwait 3\n");
    // The stick writes the names of both user controls and of the tutorial.
    EXPECT_FLOAT_EQ(VirtualInputManager::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(VirtualInputManager::GetAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(VirtualInputManager::GetAxis("Mouse Y"), VirtualInputManager::GetAxis("Vertical"));
    const float turned = Mathf::DeltaAngle(heading, Heading());
    EXPECT_GT(turned, 10.0f) << "heading " << heading << " -> " << Heading();
    EXPECT_GT(Plane()->right().y, -0.9f);
    EXPECT_LT(Plane()->right().y, -0.1f) << "the right wing should point down in a right bank";

    // Stick back to the middle, then pulled back: the nose comes up and the aeroplane climbs.
    Run("release\nwait 3\ndrag Stick/Joystick 0 40\nwait 4\n");
    EXPECT_GT(Plane()->position().y, height + 5.0f);
    EXPECT_GT(Plane()->forward().y, 0.05f);
}
