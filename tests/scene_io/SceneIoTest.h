#pragma once
// Base of the scene_io tests: a runtime, a content folder, the errors logged
// and the lifecycle calls made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneLibrary.h"
#include "tests/scene_io/ContentFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/scene_io/TestComponents.h"

class SceneIoTest : public ::testing::Test {
protected:
    void SetUp() override { HookLog::sink = &hooks; }
    void TearDown() override { HookLog::sink = nullptr; }

    // Writes build.json with these scenes (creating empty ones that are
    // missing) and installs the library.
    bool Install(const std::vector<std::string>& scenes = {"scenes/test.json"}) {
        std::string list;
        for (const auto& s : scenes) {
            list += (list.empty() ? "\"" : ", \"") + s + "\"";
            if (!std::filesystem::exists(content.dir() + "/" + s)) content.Write(s, R"({"objects": []})");
        }
        content.Write("build.json", "{\"scenes\": [" + list + "]}");
        return SceneLibrary::Install(rt, content.dir());
    }
    // Writes scenes/test.json and loads it as the only scene of the build.
    bool LoadScene(const std::string& sceneJson) {
        content.Write("scenes/test.json", sceneJson);
        Install();
        return rt.LoadSceneNow(0);
    }
    template <class T = SioProbe>
    T* Get(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    GameObject* Object(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    Runtime rt;
    ContentFolder content;
    LogCapture log;
    std::vector<std::string> hooks;
};
