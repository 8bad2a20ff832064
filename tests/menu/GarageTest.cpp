// The garage of the shipped menu scene: which aeroplane it opens on, the buy
// button and its price, the purchase, closing, and the fly control that only
// an owned aeroplane can use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/menu/MenuFixture.h"

namespace {

// These tests seed coins and owned aeroplanes in PlayerPrefs, reach the garage by a hand-over or
// by tapping through the menu, and then press the scene's own buttons by path. Results are read
// from the visible objects, the menu controller and the store together, because a selection
// changes all three. Choosing an aeroplane stores it whether or not it is owned, so the buy and
// fly buttons are what separate the two cases.
class Garage : public MenuFixture {
protected:
    // The menu opened on the garage, as a completion that found the next aeroplane affordable leaves it.
    void ReturnToGarage() {
        Launch();
        // The first menu load of a run resets this key to 0, so it is written after Launch and
        // before the load that reads it.
        PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 2);
        Return();
        // The loading screen covers the menu at first; the extra tenth of a second takes the test
        // past its end before anything is tapped.
        runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
    }
    std::string Buy() const { return std::string(kGarage) + "/Buy"; }
    std::string Fly() const { return std::string(kGarage) + "/Fly"; }
    // Runs a frame before reading, so that the effect of the last tap can reach the button. A
    // missing button counts as unusable.
    bool FlyUsable() {
        runtime.RunFrames(1);
        Button* fly = ButtonAt(Fly());
        return fly && fly->interactable;
    }
};

TEST_F(Garage, OpensOnTheFirstAeroplaneNotOwnedOrOnTheFirstWhenAllAre) {
    struct Case {
        std::vector<int> owned;
        int shown;
    };
    // Aeroplane 0 is free and needs no key. With 2 and 3 owned the garage opens on 1, because it
    // looks for the first gap and not for the one after the highest owned.
    for (const Case& c : std::vector<Case>{{{}, 1}, {{1}, 2}, {{1, 2, 3, 4}, 0}, {{2, 3}, 1}}) {
        SCOPED_TRACE(c.shown);
        // The cases share one store, so purchases from the previous case have to go first.
        PlayerPrefs::DeleteAll();
        for (int plane : c.owned) PlayerPrefs::SetInt("Unlocked_Planes" + std::to_string(plane), 1);
        ReturnToGarage();
        EXPECT_TRUE(Active(kGarage));
        EXPECT_FALSE(Active(kMain));
        EXPECT_EQ(menu()->selectedPlane, c.shown);
        EXPECT_EQ(Pref("CurrentPlane"), c.shown);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(menu()->Planes[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown) << "model " << i;
            EXPECT_EQ(Active(Card(i) + "/PlaneHighLighter"), i == c.shown) << "card " << i;
        }
        EXPECT_EQ(Active(Buy()), c.shown != 0);
    }
}

TEST_F(Garage, AnAeroplaneNotOwnedShowsItsPriceAndIsStillStoredAsChosen) {
    ReturnToGarage();
    ASSERT_TRUE(Tap(Card(4)));
    EXPECT_TRUE(Active(Buy()));
    EXPECT_EQ(TextOf(Buy() + "/Price"), "BUY 12,000");
    EXPECT_EQ(Pref("CurrentPlane"), 4);
    EXPECT_FALSE(FlyUsable());
    EXPECT_EQ(TextOf(std::string(kGarage) + "/Statistics/SeatingCapacity"), "2");
    EXPECT_FLOAT_EQ(menu()->MaxSpeed->fillAmount, menu()->MaxSpeedValue[4]);
    EXPECT_FLOAT_EQ(menu()->Handling->fillAmount, menu()->HandlingValue[4]);
    EXPECT_FLOAT_EQ(menu()->Weight->fillAmount, menu()->WeightValue[4]);
    EXPECT_EQ(TextOf(std::string(kGarage) + "/Statistics/PlaneDescriptions"), menu()->PlaneDesTexts[4]);
    ASSERT_TRUE(Tap(Card(0)));
    EXPECT_FALSE(Active(Buy()));
    EXPECT_TRUE(FlyUsable());
}

TEST_F(Garage, ABalanceEqualToThePriceBuysTheAeroplaneAndLeavesNothing) {
    // Aeroplane 2 costs 3,000, so this is the exact boundary; the next test tries one coin less.
    PlayerPrefs::SetInt("Coins", 3000);
    ReturnToGarage();
    ASSERT_TRUE(Tap(Card(2)));
    // Drops the click of the card tap, so the single click counted below belongs to the buy
    // button.
    ClearSounds();
    ASSERT_TRUE(Tap(Buy()));
    EXPECT_EQ(Pref("Unlocked_Planes2"), 1);
    EXPECT_EQ(Pref("Coins"), 0);
    EXPECT_FALSE(Active(Buy()));
    EXPECT_TRUE(Active("Canvas/planeBuyDialog"));
    EXPECT_FALSE(Active("Canvas/NotEnoughCoins"));
    EXPECT_EQ(Sounds("button_click"), 1);
    EXPECT_TRUE(FlyUsable());
    // The header waits for the next selection to show the new balance.
    ASSERT_TRUE(Tap("Canvas/planeBuyDialog/Panel/OK"));
    ASSERT_TRUE(Tap(Card(2)));
    EXPECT_EQ(TextOf("Canvas/Header/Wallet/CoinsCollected"), "0");
}

TEST_F(Garage, TooFewCoinsShowThePanelAndStoreNothing) {
    PlayerPrefs::SetInt("Coins", 2999);
    ReturnToGarage();
    ASSERT_TRUE(Tap(Card(2)));
    ASSERT_TRUE(Tap(Buy()));
    // Pref returns -1 for an absent key, so this shows that a failed purchase wrote nothing at
    // all, not even a 0.
    EXPECT_EQ(Pref("Unlocked_Planes2"), -1);
    EXPECT_EQ(Pref("Coins"), 2999);
    EXPECT_TRUE(Active("Canvas/NotEnoughCoins"));
    EXPECT_TRUE(Active(Buy()));
    EXPECT_FALSE(FlyUsable());
    ASSERT_TRUE(Tap("Canvas/NotEnoughCoins/Panel/OK"));
    EXPECT_FALSE(Active("Canvas/NotEnoughCoins"));
}

TEST_F(Garage, ClosingAlwaysEndsOnAeroplaneFour) {
    struct Case {
        const char* from;
        const char* back;
    };
    for (const Case& c : std::vector<Case>{{"main menu", kMain}, {"level selection", kLevels}}) {
        SCOPED_TRACE(c.from);
        PlayerPrefs::DeleteAll();
        Launch();
        runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
        if (std::string(c.back) == kMain) {
            ASSERT_TRUE(Tap("Canvas/MainMenuBg/Buttons/Garage"));
            EXPECT_FALSE(Active(kMain));
            EXPECT_EQ(menu()->selectedPlane, 0);  // no aeroplane bought: the free one, without a buy button
            EXPECT_FALSE(Active(Buy()));
        } else {
            ASSERT_TRUE(Tap("Canvas/MainMenuBg/Buttons/Play"));
            ASSERT_TRUE(Tap(LevelButton(0)));
            ASSERT_TRUE(Tap(std::string(kLevels) + "/ParentLevelBarMode1/Accept"));
        }
        ASSERT_TRUE(Active(kGarage));
        // Selecting aeroplane 2 first proves that the 4 found after closing was set by the closing
        // and was not already there.
        ASSERT_TRUE(Tap(Card(2)));
        ASSERT_TRUE(Tap(std::string(kGarage) + "/CloseGarage"));
        EXPECT_FALSE(Active(kGarage));
        EXPECT_TRUE(Active(c.back));
        EXPECT_EQ(menu()->selectedPlane, 4);
        EXPECT_EQ(Pref("CurrentPlane"), 4);
        // False after both routes, so where one visit started does not carry over into the next.
        EXPECT_FALSE(menu()->isGarageFromMainMenu);
    }
}

TEST_F(Garage, OwnershipCountsTheFreeAeroplaneAndOnlyGrowsByPurchase) {
    Launch();
    EXPECT_TRUE(MMScript::IsOwned(0));
    EXPECT_FALSE(MMScript::IsOwned(1));
    EXPECT_EQ(menu()->getLastUnlockedPlane(), 0);
    // Leaving 2 out and storing 3 before 1 shows that the result is the highest owned number,
    // neither the last one stored nor the end of an unbroken row.
    PlayerPrefs::SetInt("Unlocked_Planes3", 1);
    PlayerPrefs::SetInt("Unlocked_Planes1", 1);
    EXPECT_EQ(menu()->getLastUnlockedPlane(), 3);
    // The keys were written directly to the store, so the cards have to be refreshed by hand
    // before they are compared.
    menu()->CheckPlanes();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu()->planesInteractable[static_cast<std::size_t>(i)]->interactable, i == 0 || i == 1 || i == 3);
}

}  // namespace
