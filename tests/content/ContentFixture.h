#pragma once
// A runtime like the game's headless one (input, pointer events, physics,
// tweens, recorded audio, the null renderer) on the game's own content
// folder, at the 1920 x 1080 reference screen, with warnings and errors
// recorded. Saved progress is in memory and starts empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "game/controls/VirtualInputManager.h"
#include "tests/support/LogCapture.h"

class ContentFixture : public ::testing::Test {
protected:
    static constexpr int kMenuScene = 0;
    static constexpr int kGameplayScene = 1;
    static constexpr double kStep = 0.02;  // one physics step per frame

    ContentFixture() {
        PlayerPrefs::DeleteAll();
        VirtualInputManager::Clear();
        Time::timeScale(1);
        Screen::SetSize(1920, 1080);
        Debug::SetPrintLevel(LogLevel::Error);
        runtime.GetOrAddSystem<InputSystem>();
        runtime.GetOrAddSystem<EventSystem>();
        runtime.GetOrAddSystem<PhysicsWorld>();
        runtime.GetOrAddSystem<TweenEngine>();
        runtime.GetOrAddSystem<AudioSystem>().clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        runtime.GetOrAddSystem<RenderSystem>();
        installed = SceneLibrary::Install(runtime, PROPWASH_CONTENT_DIR);
    }
    ~ContentFixture() override {
        runtime.UnloadAllScenes();
        Debug::SetPrintLevel(LogLevel::Info);
        VirtualInputManager::Clear();
        PlayerPrefs::DeleteAll();
        Screen::Reset();
        Time::timeScale(1);
    }

    // Loads a scene of the build list now; false (with the log kept) when it fails.
    bool Load(int buildIndex) { return runtime.LoadSceneNow(buildIndex); }

    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }

    // The gameplay scene on the level and aeroplane saved now, its loading
    // cover waited out and OK pressed. False when the scene or its OK is missing.
    bool LoadAndPressOk() {
        if (!Load(kGameplayScene)) return false;
        runtime.GetSystem<EventSystem>()->followInput = false;
        runtime.RunSeconds(4.2, kStep);
        GameObject* ok = Find("Canvas/ObjDialoguebg/Panel/OK");
        return ok && runtime.GetSystem<EventSystem>()->Click(ok);
    }

    std::string Logged() const {
        std::string all;
        for (const auto& m : logged) all += m + "\n";
        return all;
    }

    LogCapture log;  // first in, last out: it hears the runtime's own unloading
    Runtime runtime;
    bool installed = false;
    std::vector<std::string>& logged = log.problems;
};
