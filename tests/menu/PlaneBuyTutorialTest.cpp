// The plane-buy tutorial in the shipped menu scene: armed by a completion,
// opened by the next menu start, advanced by the card, buy and fly taps,
// and left with nothing stuck however it ends.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "tests/menu/MenuFixture.h"

namespace {

class PlaneBuyTutorialScene : public MenuFixture {
protected:
    void OpenTutorial(int coins) {
        Launch();
        PlayerPrefs::SetInt("Coins", coins);
        PlayerPrefs::SetInt("Unlocked_Levels", 4);
        PlayerPrefs::SetInt("PLANE_BUY_TUTORIAL", 1);
        PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 2);
        Return();
        runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
        ASSERT_NE(tutorial(), nullptr);
    }
    static PlaneBuyTutorial* tutorial() { return PlaneBuyTutorial::instance.get(); }
    static PlaneTutorialEnum step() { return tutorial()->currentTutorialTask; }
    // Exactly one hint shows, or none.
    void ExpectHint(const char* shown) {
        for (const char* hint : {"tapOnPlaneCardUIObject", "tapOnBuyCardUIObject", "tapOnFlyCardUIObject"})
            EXPECT_EQ(Active(Hint(hint)), shown && std::string(hint) == shown) << hint;
        EXPECT_EQ(Active(Hint("handOnPlaneCard")), shown && std::string(shown) == "tapOnPlaneCardUIObject");
    }
    bool FlyUsable() {
        runtime.RunFrames(1);
        return ButtonAt(std::string(kGarage) + "/Fly")->interactable;
    }
    std::string Buy() const { return std::string(kGarage) + "/Buy"; }
};

TEST_F(PlaneBuyTutorialScene, CardBuyAndFlyStepsEndWithTheSecondAeroplaneInTheAir) {
    OpenTutorial(1250);
    EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), 2);
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnPlaneCard);
    EXPECT_TRUE(Active(std::string(kGarage) + "/planeBuyTutorialCanvas"));
    ExpectHint("tapOnPlaneCardUIObject");
    EXPECT_FALSE(GameObject::Find(std::string(kGarage) + "/PlaneCards")->GetComponent<ScrollRect>()->horizontal);

    // Any card but the second is ignored, and so are the automatic selections.
    ASSERT_TRUE(Tap(Card(3)));
    EXPECT_EQ(menu()->selectedPlane, 4);
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnPlaneCard);

    ASSERT_TRUE(Tap(Card(1)));
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnBuyCard);
    ExpectHint("tapOnBuyCardUIObject");
    EXPECT_EQ(TextOf(Buy() + "/Price"), "BUY 1,000");
    EXPECT_FALSE(FlyUsable());

    ASSERT_TRUE(Tap(Buy()));
    EXPECT_EQ(Pref("Unlocked_Planes1"), 1);
    EXPECT_EQ(Pref("Coins"), 250);
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnFlyCard);
    ExpectHint("tapOnFlyCardUIObject");
    ASSERT_TRUE(Tap("Canvas/planeBuyDialog/Panel/OK"));
    ASSERT_TRUE(FlyUsable());

    ASSERT_TRUE(Tap(std::string(kGarage) + "/Fly"));
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), 0);
    EXPECT_FALSE(Active("planeBuyTutorial"));
    EXPECT_FALSE(Active(std::string(kGarage) + "/planeBuyTutorialCanvas"));
    EXPECT_EQ(Pref("CurrentPlane"), 1);
    EXPECT_EQ(Pref("CurrentLevel"), 3);
    runtime.RunSeconds(MMScript::kActivationWaitSeconds + 0.2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kGameplayScene);
}

TEST_F(PlaneBuyTutorialScene, ASecondTapOnTheCardSkipsThePurchaseAndAThirdEndsTheTutorial) {
    OpenTutorial(1250);
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_TRUE(Tap(Card(1)));
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnFlyCard);
    EXPECT_EQ(Pref("Unlocked_Planes1"), -1);
    EXPECT_EQ(Pref("Coins"), 1250);
    // An aeroplane not bought cannot be flown, so the fly hint is not a dead end:
    // the card ends the tutorial and the garage works as usual again.
    EXPECT_FALSE(FlyUsable());
    ASSERT_TRUE(Tap(Card(1)));
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), 0);
    ExpectHint(nullptr);
    EXPECT_FALSE(Active(std::string(kGarage) + "/planeBuyTutorialCanvas"));
    ASSERT_TRUE(Tap(Card(0)));
    EXPECT_EQ(menu()->selectedPlane, 0);
    EXPECT_TRUE(FlyUsable());
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_TRUE(Tap(Buy()));
    EXPECT_EQ(Pref("Unlocked_Planes1"), 1);
    ASSERT_TRUE(Tap(std::string(kGarage) + "/CloseGarage"));
    EXPECT_EQ(menu()->selectedPlane, 4);
}

TEST_F(PlaneBuyTutorialScene, AFailedBuyStillAdvancesAndClosingTheGarageIsIgnored) {
    OpenTutorial(600);
    ASSERT_TRUE(Tap(Card(1)));
    ASSERT_TRUE(Tap(Buy()));
    EXPECT_TRUE(Active("Canvas/NotEnoughCoins"));
    EXPECT_EQ(Pref("Coins"), 600);
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnFlyCard);
    ASSERT_TRUE(Tap("Canvas/NotEnoughCoins/Panel/OK"));

    // Closing selects nothing and takes no step; the hints go with the garage.
    ASSERT_TRUE(Tap(std::string(kGarage) + "/CloseGarage"));
    EXPECT_EQ(menu()->selectedPlane, 1);
    EXPECT_EQ(Pref("CurrentPlane"), 1);
    EXPECT_EQ(step(), PlaneTutorialEnum::TapOnFlyCard);
    EXPECT_TRUE(Active(kLevels));
    EXPECT_FALSE(Active(Hint("tapOnFlyCardUIObject")));
    // Back in the garage the automatic selection is ignored too, and the card still ends it.
    ASSERT_TRUE(Tap(LevelButton(0)));
    ASSERT_TRUE(Tap(std::string(kLevels) + "/ParentLevelBarMode1/Accept"));
    EXPECT_EQ(menu()->selectedPlane, 1);
    EXPECT_TRUE(Active(Hint("tapOnFlyCardUIObject")));
    ASSERT_TRUE(Tap(Card(1)));
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), 0);
}

TEST_F(PlaneBuyTutorialScene, AnInterruptedRunIsNotReopenedUntilArmedAgain) {
    OpenTutorial(1250);
    Return();  // the app was left during the run and the menu starts again
    EXPECT_EQ(Pref("PLANE_BUY_TUTORIAL"), 2);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_FALSE(Active("planeBuyTutorial"));
}

}  // namespace
