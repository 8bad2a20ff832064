#pragma once
// The shipped main-menu scene in a headless runtime (see ContentFixture),
// with helpers that act as the player does: press a button of the scene
// by its path, and load the menu again as a return from the gameplay scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MMScript.h"
#include "game/menu/PlaneBuyTutorial.h"
#include "tests/content/ContentFixture.h"

class MenuFixture : public ContentFixture {
protected:
    // The app's first start: the timekeeper of this run is created here.
    void Launch() {
        ASSERT_TRUE(installed) << Logged();
        ASSERT_TRUE(Load(kMenuScene)) << Logged();
        ASSERT_NE(menu(), nullptr);
    }
    // A later menu start of the same run, as when the gameplay scene hands over.
    void Return() {
        ASSERT_TRUE(Load(kMenuScene)) << Logged();
        ASSERT_NE(menu(), nullptr);
    }

    static MMScript* menu() { return MMScript::mm.get(); }

    static GameObject* Object(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static bool Active(const std::string& path) {
        GameObject* o = Object(path);
        return o && o->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        GameObject* o = Object(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no text)";
    }
    static Button* ButtonAt(const std::string& path) {
        GameObject* o = Object(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    // A tap: false when the button is hidden or not interactable.
    static bool Tap(const std::string& path) {
        Button* b = ButtonAt(path);
        return b && b->Press();
    }

    static int Pref(const std::string& key, int absent = -1) { return PlayerPrefs::GetInt(key, absent); }

    int Sounds(const std::string& clip) {
        return static_cast<int>(
            AudioSystem::Current()->nullBackend()->EventsOf(AudioEvent::Kind::Play, "sounds/" + clip + ".wav").size());
    }
    void ClearSounds() { AudioSystem::Current()->nullBackend()->ClearEvents(); }

    static constexpr const char* kGarage = "Canvas/PlaneSelectorBg";
    static constexpr const char* kLevels = "Canvas/LevelSelectorBg";
    static constexpr const char* kMain = "Canvas/MainMenuBg";
    static std::string Card(int i) { return std::string(kGarage) + "/PlaneCards/Viewport/Content/PlaneCard" + std::to_string(i); }
    static std::string LevelButton(int i) {
        return std::string(kLevels) + (i < 5 ? "/Mode1" : "/Mode2") + "/LevelButton" + std::to_string(i);
    }
    static std::string Hint(const std::string& name) { return std::string(kGarage) + "/planeBuyTutorialCanvas/" + name; }
};
