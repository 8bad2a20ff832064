// The ghost of a level's best flight, in the shipped gameplay scene: it
// waits at the start until the player takes off, then flies the best flight
// with the player, a see-through copy with nothing but meshes; switched off
// in the settings, it is not seen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "app/tape/BestFlights.h"
#include "app/tape/GhostFlight.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/GameHandler.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {
class GhostFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
        dir = scratch.path();
    }
    void TearDown() override {
        app.reset();
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }

    void Start() {
        app.reset();
        GameApp::Config config;
        config.contentDir = PROPWASH_CONTENT_DIR;
        config.dataDir = (dir / "data").string();
        config.seed = 7;
        config.out = &out;
        app = std::make_unique<GameApp>(config);
        std::string error;
        ASSERT_TRUE(app->Start(error)) << error;
    }

    void Run(const std::string& text) {
        ScenarioScript script;
        std::string error;
        ASSERT_TRUE(ScenarioScript::Parse(text, "ghost.txt", script, error)) << error;
        ScenarioRunner runner(*app);
        const ScenarioRunner::Outcome o = runner.Run(script);
        ASSERT_TRUE(o.ok) << o.message;
    }

    // A ring level from the menu's hand-over, flown with the stick; the
    // objective's OK after `wait` seconds.
    static std::string RingLevel(double wait) {
        return "set-pref int ControllerType 1\nset-pref int CurrentLevel 1\nload-scene 1\nwait " +
               std::to_string(wait) + "\nclick ObjDialoguebg/Panel/OK\nautopilot on\n";
    }

    static GhostFlight* Ghost() {
        GameObject* g = GameObject::Find("Ghost");
        return g ? g->GetComponent<GhostFlight>() : nullptr;
    }
    static Vector3 PlanePosition() { return GameHandler::gh->CurrentPlane()->transform->position(); }

    ScratchDir scratch{"ghost"};
    fs::path dir;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
};

TEST_F(GhostFlightTest, TheBestFlightFliesAlongFromThePlayersTakeOff) {
    Start();
    Run(RingLevel(4.5) + "until active LevelCompbg timeout 400\n");
    app.reset();
    ASSERT_TRUE(fs::exists(dir / "data" / "best-flights" / "level-1.tape"));
    ASSERT_GT(BestFlights::BestTime(1), 0);

    Start();
    Run("set-pref int CurrentLevel 1\nload-scene 1\nframes 2\n");
    GhostFlight* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->flying());
    EXPECT_LT(Vec3::Distance(ghost->transform->position(), PlanePosition()), 0.05f)
        << "it waits where the player starts";

    // Nothing of the ghost takes part in physics; it is a see-through copy of the meshes.
    EXPECT_TRUE(ghost->gameObject->GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(ghost->gameObject->GetComponentsInChildren<Rigidbody>(true).empty());
    const auto meshes = ghost->gameObject->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(meshes.empty());
    for (const MeshRenderer* m : meshes) {
        EXPECT_TRUE(m->material.transparent);
        EXPECT_LE(m->material.color.a, GhostFlight::kAlpha);
    }

    // A later take-off than the best flight's: the ghost still starts with the player,
    // and the autopilot flies the same flight again, so the two stay together.
    Run("wait 6\nclick ObjDialoguebg/Panel/OK\nautopilot on\nwait 10\n");
    ASSERT_EQ(Ghost(), ghost);
    EXPECT_TRUE(ghost->flying());
    EXPECT_GT(Vec3::Distance(ghost->transform->position(), GameHandler::gh->SpawnPositions[1]->position()), 300.0f);
    EXPECT_LT(Vec3::Distance(ghost->transform->position(), PlanePosition()), 0.05f);
}

// Switched off in the settings, over the pause dialog: the ghost vanishes at
// once and flies on unseen, so switching it on again shows it where it
// belongs; a flight begun with ghosts off shows none until they are on.
TEST_F(GhostFlightTest, TheSettingsSwitchHidesAndShowsTheGhostAtOnce) {
    auto seen = [] {
        GhostFlight* g = Ghost();
        return g && !g->gameObject->GetComponentsInChildren<MeshRenderer>().empty();
    };
    const std::string toggle = "click GamePausedbg/Settings/Panel/GhostOfBestFlight\n";
    Start();
    Run(RingLevel(4.5) + "until active LevelCompbg timeout 400\n");
    Start();
    Run(RingLevel(6) + "wait 5\nclick MobileControls/Pause\nclick GamePausedbg/Panel/Settings\n");
    ASSERT_TRUE(seen());
    Run(toggle);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::GhostsOn, -1), 0);
    Run("frames 1\n");
    EXPECT_FALSE(seen()) << "gone while the game is still paused";
    Run("click GamePausedbg/Settings/Panel/Close\nclick GamePausedbg/Panel/Resume\nwait 3\n");
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_FALSE(seen());
    const double unseenStep = Ghost()->tapeStep();
    Run("click MobileControls/Pause\nclick GamePausedbg/Panel/Settings\n" + toggle + "frames 1\n");
    EXPECT_TRUE(seen());
    EXPECT_GE(Ghost()->tapeStep(), unseenStep) << "it kept its clock while unseen";
    EXPECT_LT(Vec3::Distance(Ghost()->transform->position(), PlanePosition()), 0.05f)
        << "the same flight flown again: the ghost is where the player is";

    Start();
    Run("set-pref int " + std::string(PrefKeys::GhostsOn) +
        " 0\nset-pref int CurrentLevel 1\nload-scene 1\nframes 2\n");
    EXPECT_FALSE(seen());
    PlayerPrefs::SetInt(PrefKeys::GhostsOn, 1);
    Run("frames 1\n");
    EXPECT_TRUE(seen());
}
}  // namespace
