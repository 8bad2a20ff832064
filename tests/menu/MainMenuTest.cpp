// The main menu of the shipped scene: the header, the level buttons, the
// screen it opens on after each hand-over from the gameplay scene, and the
// load of the gameplay scene behind the loading screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/UrlOpener.h"
#include "engine/scene_io/ContentSettings.h"
#include "engine/ui/Image.h"
#include "tests/menu/MenuFixture.h"

namespace {

// The tests write hand-over values to PlayerPrefs, load the menu and check which screen, level and
// aeroplane it settles on. Launch comes first in each of them; where a return from gameplay
// matters, the keys are set after it and Return loads the scene again to read them. The loading
// screen lies over the menu after a load, so tests that tap run past it first. The later tests
// follow the way out: GPSceneLoader starts the gameplay load, and frames are run until the active
// scene changes.
class MainMenu : public MenuFixture {};

TEST_F(MainMenu, HeaderShowsLevelRankAndProgress) {
    struct Case {
        int level;
        const char* shown;
        const char* rank;
        float fill;
    };
    // Stored levels count from 0 and shown ones from 1: level 4 reads LEVEL 5 and fills 5/10 of
    // the bar, level 5 reads LEVEL 6 and fills 6/10. The rank changes between the two.
    for (const Case& c : std::vector<Case>{{4, "LEVEL 5", "NOVICE", 0.5f}, {5, "LEVEL 6", "APPRENTICE", 0.6f}}) {
        SCOPED_TRACE(c.level);
        PlayerPrefs::SetInt("CurrentLevel", c.level);
        PlayerPrefs::SetInt("Coins", 12345);
        PlayerPrefs::SetInt("Stars", 7);
        Launch();
        EXPECT_EQ(TextOf("Canvas/Header/LevelPanel/LevelNoText"), c.shown);
        EXPECT_EQ(TextOf("Canvas/Header/LevelPanel/ModeName"), c.rank);
        EXPECT_FLOAT_EQ(menu()->FillerSelectedLevel->fillAmount, c.fill);
        EXPECT_EQ(TextOf("Canvas/Header/Wallet/CoinsCollected"), "12345");
        EXPECT_EQ(TextOf("Canvas/Header/Wallet/StarsCollected"), "7");
    }
}

TEST_F(MainMenu, FreshInstallOpensTheMainMenuWithOnlyTheFirstLevelOpen) {
    Launch();
    EXPECT_TRUE(Active(kMain));
    EXPECT_FALSE(Active(kLevels));
    EXPECT_FALSE(Active(kGarage));
    EXPECT_TRUE(Active("Canvas/LoadingScreen"));
    // The launch writes a real 0 here; an untouched key would read as -1.
    EXPECT_EQ(Pref("COMING_FROM_GAMEPLAY"), 0);
    // Without this check an empty button list would let the loop below pass without comparing
    // anything.
    ASSERT_GE(menu()->LevelsInteractable.size(), 6u);
    for (std::size_t i = 0; i < menu()->LevelsInteractable.size(); ++i)
        EXPECT_EQ(menu()->LevelsInteractable[i]->interactable, i == 0) << "level button " << i;
    // The aeroplane on show is 4, and the gameplay scene gets the whole price list.
    EXPECT_EQ(Pref("CurrentPlane"), 4);
    for (std::size_t i = 0; i < menu()->PlanesCost.size(); ++i)
        EXPECT_EQ(Pref("PLANE_COST" + std::to_string(i)), menu()->PlanesCost[i]);
    // The loop only compares the store with the scene's own list, so one literal price ties the
    // list to a known value.
    EXPECT_EQ(Pref("PLANE_COST1"), 1000);
    EXPECT_EQ(TextOf("Canvas/Header/Wallet/CoinsCollected"), "0");

    runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
    EXPECT_FALSE(Active("Canvas/LoadingScreen"));
    EXPECT_TRUE(Active(kMain));
}

TEST_F(MainMenu, OpeningScreenFollowsTheHandOverInOrderOfPrecedence) {
    struct Case {
        const char* name;
        int tutorial, chapter, coming;
        const char* screen;  // the one screen shown
        // The two mode flags are compared only in rows that open the level selection; elsewhere
        // their values have no effect.
        bool mode1, mode2, effect, tutorialShown;
        int tutorialAfter, chapterAfter;
    };
    // A waiting tutorial (1) beats everything and becomes 2, leaving the chapter effect at 1 for
    // later. A waiting effect (1) beats the garage request (2) and becomes 2 as well. Only then
    // does the hand-over value decide, 1 for the levels and 2 for the garage, with the chapter
    // value choosing which chapter is shown. A tutorial already at 2 does not open again.
    const std::vector<Case> cases{
        {"tutorial first", 1, 1, 1, kGarage, true, false, false, true, 2, 1},
        {"chapter effect", 0, 1, 2, kLevels, false, true, true, false, 0, 2},
        {"levels, first chapter", 0, 0, 1, kLevels, true, false, false, false, 0, 0},
        {"levels, second chapter", 0, 2, 1, kLevels, false, true, false, false, 0, 2},
        {"garage", 0, 2, 2, kGarage, false, false, false, false, 0, 2},
        {"repeat tutorial is not reopened", 2, 0, 0, kMain, true, false, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Launch();
        // Four open levels make index 3 the highest, and the current level starts at 1, so the
        // move made by the tutorial can be told from no move.
        PlayerPrefs::SetInt("Unlocked_Levels", 4);
        PlayerPrefs::SetInt("CurrentLevel", 1);
        PlayerPrefs::SetInt("PLANE_BUY_TUTORIAL", c.tutorial);
        PlayerPrefs::SetInt("CHAPTER_UNLOCK_EFFECT", c.chapter);
        PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", c.coming);
        Return();
        // This compares pointers, not text. It works because the table is filled from the same
        // kMain, kLevels and kGarage constants.
        for (const char* screen : {kMain, kLevels, kGarage}) EXPECT_EQ(Active(screen), screen == c.screen) << screen;
        if (std::string(c.screen) == kLevels) {
            EXPECT_EQ(Active(std::string(kLevels) + "/Mode1"), c.mode1);
            EXPECT_EQ(Active(std::string(kLevels) + "/Mode2"), c.mode2);
        }
        EXPECT_EQ(Active(std::string(kLevels) + "/chapterUnlockEffect"), c.effect);
        EXPECT_EQ(Active("planeBuyTutorial"), c.tutorialShown);
        EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), c.tutorialAfter);
        EXPECT_EQ(Pref("CHAPTER_UNLOCK_EFFECT"), c.chapterAfter);
        // The tutorial's next flight is the highest open level; nothing else moves the level.
        EXPECT_EQ(Pref("CurrentLevel"), c.tutorialShown ? 3 : 1);
        // The menu never writes the hand-over screen.
        EXPECT_EQ(Pref("COMING_FROM_GAMEPLAY"), c.coming);
    }
}

TEST_F(MainMenu, LaunchAlwaysOpensTheMainMenu) {
    // A value left by an earlier run must be dropped at launch, not followed into the garage.
    PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 2);
    Launch();
    EXPECT_EQ(Pref("COMING_FROM_GAMEPLAY"), 0);
    EXPECT_TRUE(Active(kMain));
    EXPECT_FALSE(Active(kGarage));
}

TEST_F(MainMenu, ChoosingALevelShowsItsBarAndAcceptTakesItToTheGarage) {
    Launch();
    // Three open levels are indices 0 to 2, which is why button 3 refuses the tap below.
    PlayerPrefs::SetInt("Unlocked_Levels", 3);
    Return();
    runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
    ASSERT_TRUE(Tap("Canvas/MainMenuBg/Buttons/Play"));
    EXPECT_TRUE(Active(kLevels));
    EXPECT_FALSE(Tap(LevelButton(3)));  // not open yet
    ClearSounds();
    ASSERT_TRUE(Tap(LevelButton(2)));
    EXPECT_EQ(Pref("CurrentLevel"), 2);
    EXPECT_EQ(Sounds("button_click"), 1);
    EXPECT_EQ(Sounds("dialog_box"), 1);
    EXPECT_TRUE(Active(std::string(kLevels) + "/ParentLevelBarMode1/LevelBar2"));
    // Choosing another level has to hide the previous bar, and the header follows: index 1 reads
    // LEVEL 2.
    ASSERT_TRUE(Tap(LevelButton(1)));
    EXPECT_TRUE(Active(std::string(kLevels) + "/ParentLevelBarMode1/LevelBar1"));
    EXPECT_FALSE(Active(std::string(kLevels) + "/ParentLevelBarMode1/LevelBar2"));
    EXPECT_EQ(TextOf("Canvas/Header/LevelPanel/LevelNoText"), "LEVEL 2");

    // Stored while the level selection is already open, so Accept has to look up ownership at the
    // moment it is pressed.
    PlayerPrefs::SetInt("Unlocked_Planes2", 1);
    ASSERT_TRUE(Tap(std::string(kLevels) + "/ParentLevelBarMode1/Accept"));
    EXPECT_FALSE(Active(kLevels));
    EXPECT_TRUE(Active(kGarage));
    // Coming from a level, the garage opens on the highest owned aeroplane; after a hand-over it
    // would open on 1, the first one not owned.
    EXPECT_EQ(menu()->selectedPlane, 2);  // the last aeroplane owned
    EXPECT_EQ(Pref("CurrentPlane"), 2);
}

TEST_F(MainMenu, GameplayIsActivatedNoSoonerThanTwoAndAHalfSecondsAfterItsLoadIsReady) {
    // A short and a very long frame together show that the wait is measured in time and not in
    // frames.
    for (double frame : {1.0 / 60.0, 0.4}) {
        SCOPED_TRACE(frame);
        PlayerPrefs::DeleteAll();
        Launch();
        runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
        EXPECT_FALSE(Active("Canvas/LoadingScreen/Bar"));  // the cover at start has no bar
        menu()->GPSceneLoader();
        EXPECT_TRUE(Active("Canvas/LoadingScreen"));
        // The load is ready at the end of the first frame.
        runtime.RunFrames(1, frame);
        EXPECT_TRUE(Active("Canvas/LoadingScreen/Bar"));
        double waited = 0;
        float shown = 0;  // the bar only fills
        // The ten-second limit ends the loop if the scene never changes, so the checks below fail
        // instead of the test hanging.
        while (SceneManager::GetActiveScene().buildIndex == kMenuScene && waited < 10) {
            // Looked up before the frame runs, while the menu scene that owns the bar is still the
            // active one.
            const float fill = GameObject::Find("Canvas/LoadingScreen/Bar/Fill")->GetComponent<Image>()->fillAmount;
            EXPECT_GE(fill, shown);
            EXPECT_LE(fill, 1.0f);
            shown = fill;
            runtime.RunFrames(1, frame);
            waited += frame;
        }
        EXPECT_GT(shown, 0.9f);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kGameplayScene);
        EXPECT_GE(waited, MMScript::kActivationWaitSeconds);
        // Activation can only fall on a frame boundary, so the upper limit allows three frames:
        // 1.2 s with the long frame, 0.05 s with the short one.
        EXPECT_LE(waited, MMScript::kActivationWaitSeconds + 3 * frame);
    }
}

TEST_F(MainMenu, ASecondFlyTapWhileLoadingDoesNothing) {
    // Enough for aeroplane 1, which costs 1,000 and is bought below as part of the tutorial.
    PlayerPrefs::SetInt("Coins", 5000);
    Launch();
    PlayerPrefs::SetInt("PLANE_BUY_TUTORIAL", 1);
    Return();
    runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_TRUE(Tap(std::string(kGarage) + "/Buy"));
    // Choosing and buying have to bring the tutorial to task 3 first, since it is from there that
    // the fly tap finishes it.
    ASSERT_EQ(PlaneBuyTutorial::instance->currentTask, 3);
    ClearSounds();
    menu()->GPSceneLoader();
    EXPECT_EQ(PlaneBuyTutorial::instance.get(), nullptr);  // finished by the first tap
    menu()->GPSceneLoader();
    // The second call must return before its click sound, and it must also cope with the tutorial
    // instance being gone.
    EXPECT_EQ(Sounds("button_click"), 1);
    EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), 0);
    // A second load would have replaced the first one, without its wait.
    runtime.RunSeconds(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kMenuScene);
    // Together with the second already run, this is 0.2 s more than the wait, so the load begun by
    // the first tap must have been activated by now.
    runtime.RunSeconds(MMScript::kActivationWaitSeconds - 1 + 0.2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kGameplayScene);
}

TEST_F(MainMenu, MoreGamesOpensTheConfiguredAddressWithoutAShell) {
    std::vector<std::string> opened;
    // Takes the place of the real opener and records the address; returning true reports it as
    // opened.
    UrlOpener::SetHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Launch();
    ClearSounds();
    menu()->MoreGames();
    // Removed before the checks, because the handler holds a reference to the local vector and a
    // failed ASSERT would leave the test early.
    UrlOpener::SetHandler({});
    ASSERT_EQ(opened.size(), 1u);
    const std::string configured = ContentSettings::GetString(PROPWASH_CONTENT_DIR, "moreGamesUrl", "");
    // A match at position 0 means the address starts with this scheme; the search start of 0 rules
    // out a match further in.
    EXPECT_EQ(configured.rfind("https://", 0), 0u) << configured;
    EXPECT_EQ(opened[0], configured);
    EXPECT_EQ(Sounds("button_click"), 1);
}

}  // namespace
