#pragma once
// A headless GameApp on the app fixture content (tests/fixtures/app), with
// its preferences in a fresh folder, its messages captured, and helpers to
// run a script given as text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

inline std::string AppFixtureContent() { return std::string(PROPWASH_FIXTURES_DIR) + "/app"; }

class AppTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "propwash-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Debug::SetSink([this](LogLevel level, std::string_view message) {
            (level == LogLevel::Error ? errors : warnings).emplace_back(message);
        });
    }

    void TearDown() override {
        runner.reset();
        app.reset();
        Debug::SetSink({});
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the app; `scene` is the build index to begin in.
    void Start(int scene = 0, const std::string& eventsFile = {}) {
        GameApp::Config config;
        config.window = false;
        config.contentDir = AppFixtureContent();
        config.dataDir = (dir / "data").string();
        config.scene = scene;
        config.seed = 7;
        config.eventsFile = eventsFile;
        config.out = &out;
        config.ads = ads;
        app = std::make_unique<GameApp>(config);
        std::string error;
        ASSERT_TRUE(app->Start(error)) << error;
        runner = std::make_unique<ScenarioRunner>(*app);
    }

    // Parses and runs `text` as the script "script.txt".
    ScenarioRunner::Outcome Run(const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, "script.txt", script, error)) return {false, "parse: " + error};
        return runner->Run(script);
    }

    GameObject* Object(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    std::filesystem::path dir;
    AdFill ads = AdFill::Fill;  // the ad simulator's fill for the next Start
    std::ostringstream out;
    std::vector<std::string> errors, warnings;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<ScenarioRunner> runner;
};
