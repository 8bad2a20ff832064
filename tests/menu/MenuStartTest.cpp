// The minimal main menu: it starts the menu music, saves the player's level
// and aeroplane for the gameplay scene, and flies into it; a pick the
// gameplay scene does not have is refused and changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuStart.h"
#include "game/presentation/SoundManager.h"

namespace {

class MenuStartTest : public ::testing::Test {
protected:
    MenuStartTest() {
        PlayerPrefs::DeleteAll();
        AudioSystem::Current()->clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        Debug::SetSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info) logged.emplace_back(message);
        });
        // The loader records the index and reports success without building anything, so a test
        // can count loads with no gameplay scene at hand.
        runtime.SetSceneLoader(
            [this](int index, Scene&) {
                loads.push_back(index);
                return true;
            },
            2);
        // The first test reads the music and the caption without running a frame, so it relies on
        // the components having started by the time BuildScene returns.
        runtime.BuildScene("menu", [this] {
            GameObject* sounds = GameObject::Create("SoundManager");
            manager = sounds->AddComponent<SoundManager>();
            auto source = [](const char* name, const char* clip) {
                auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
                s->clip = std::string("sounds/") + clip + ".wav";
                return s;
            };
            music = source("MainMenu", "music_main_menu");
            click = source("ButtonClick", "button_click");
            music->transform->SetParent(sounds->transform);
            click->transform->SetParent(sounds->transform);
            manager->mainMenu = music;
            manager->buttonClick = click;

            label = GameObject::Create("Selection")->AddComponent<Text>();
            menu = GameObject::Create("Menu")->AddComponent<MenuStart>();
            // Picks count from zero, so six levels allow 0 to 5 and five aeroplanes 0 to 4.
            menu->levelCount = 6;
            menu->planeCount = 5;
            menu->selectionText = label;
        });
    }
    ~MenuStartTest() override {
        // The sink captures this, and members die in reverse order, logged before runtime.
        // Unhooking it here keeps a message from the runtime's teardown out of a destroyed vector.
        Debug::SetSink({});
        PlayerPrefs::DeleteAll();
    }

    Runtime runtime;
    std::vector<int> loads;  // build indices the scene loader was asked for
    std::vector<std::string> logged;
    SoundManager* manager = nullptr;
    AudioSource* music = nullptr;
    AudioSource* click = nullptr;
    Text* label = nullptr;
    MenuStart* menu = nullptr;
};

TEST_F(MenuStartTest, OpensWithTheMenuMusicAndTheSavedChoice) {
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(label->text, "Level 1  -  Aeroplane 1");
    EXPECT_TRUE(loads.empty());
}

TEST_F(MenuStartTest, FlyClicksAndLoadsTheGameplayScene) {
    menu->Fly();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(loads.empty()) << "the load happens at the end of the frame";
    runtime.RunFrames(1);
    EXPECT_EQ(loads, std::vector<int>{1});
}

TEST_F(MenuStartTest, PicksAreSavedForTheGameplaySceneAndALevelPickFlies) {
    menu->SelectPlane(3);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentPlane", -1), 3);
    // The caption counts from one: the stored 3 reads as Aeroplane 4.
    EXPECT_EQ(label->text, "Level 1  -  Aeroplane 4");
    runtime.RunFrames(1);
    EXPECT_TRUE(loads.empty()) << "choosing an aeroplane does not fly";

    menu->SelectLevel(4);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 4);
    EXPECT_EQ(label->text, "Level 5  -  Aeroplane 4");
    runtime.RunFrames(1);
    EXPECT_EQ(loads, std::vector<int>{1});
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentPlane", -1), 3) << "the aeroplane chosen before stays";
}

TEST_F(MenuStartTest, APickTheGameplaySceneLacksIsRefused) {
    PlayerPrefs::SetInt("CurrentLevel", 2);
    PlayerPrefs::SetInt("CurrentPlane", 1);
    struct Case {
        bool level;
        int32_t value;
    };
    // 6 and 5 equal the counts, so they are the first values past the end; the negative ones cover
    // the other side.
    for (const Case c : {Case{true, -1}, Case{true, 6}, Case{false, -2}, Case{false, 5}}) {
        SCOPED_TRACE((c.level ? "level " : "aeroplane ") + std::to_string(c.value));
        // Cleared for each case, so the size of 1 below means one message per refusal.
        logged.clear();
        if (c.level) menu->SelectLevel(c.value);
        else menu->SelectPlane(c.value);
        runtime.RunFrames(1);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentPlane", -1), 1);
        EXPECT_TRUE(loads.empty());
        EXPECT_EQ(logged.size(), 1u);
    }
}

TEST_F(MenuStartTest, AStoredChoiceOutsideTheScenesIsShownAsTheFirst) {
    PlayerPrefs::SetInt("CurrentLevel", 40);
    PlayerPrefs::SetInt("CurrentPlane", -7);
    // Picking a valid aeroplane rewrites the caption, which reads the stored level 40 again and
    // falls back to Level 1.
    menu->SelectPlane(2);
    EXPECT_EQ(label->text, "Level 1  -  Aeroplane 3");
}

TEST_F(MenuStartTest, TheChosenAeroplaneIsShownByItsNameWhereItHasOne) {
    // Three names for five aeroplanes: index 1 has a name, index 2 an empty one, and index 4 lies
    // past the end of the list. The last two fall back to the number.
    menu->planeNames = {"Sparrow", "Gull", ""};
    const std::pair<int32_t, const char*> cases[] = {{1, "Level 1  -  Gull"}, {2, "Level 1  -  Aeroplane 3"},
                                                     {4, "Level 1  -  Aeroplane 5"}};
    for (const auto& [plane, shown] : cases) {
        menu->SelectPlane(plane);
        EXPECT_EQ(label->text, shown);
    }
}

}  // namespace
