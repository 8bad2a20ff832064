// The menu's coin count-up: the balance is kept the moment coins are given,
// the counters count in real time with 17 coin sounds, and the coin icons
// fly to the header while it runs.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CoinsManager.h"
#include "tests/menu/MenuFixture.h"

namespace {

// Starts coin count-ups in a launched menu and compares the saved balance, the header counter, the
// sounds and the flying icons at chosen moments. SetUp stores 1000 coins before Launch so that the
// menu opens with that balance, then runs past the loading cover and clears the sounds, leaving
// only those of the count-up to be counted. Each test calls AddCoinsAnimation and runs the runtime
// for part or all of the animation.
class CoinCountUp : public MenuFixture {
protected:
    void SetUp() override {
        PlayerPrefs::SetInt("Coins", 1000);
        Launch();
        runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
        ClearSounds();
    }
    static std::string Counter() { return TextOf("Canvas/Header/Wallet/CoinsCollected"); }
};

TEST_F(CoinCountUp, CountsTheCountersUpInRealTimeWithSeventeenCoinSounds) {
    ASSERT_NE(CoinsManager::instance.get(), nullptr);
    Time::timeScale(0.001f);  // a dialog over the menu: the count-up is not slowed
    CoinsManager::instance->AddCoinsAnimation(200);
    EXPECT_TRUE(Active("Canvas/coinsAnimationObject"));
    // The counter still holds its old value at 0.2 seconds, is between the two at 1.2, and has
    // arrived by 2.4.
    runtime.RunSeconds(0.2);
    EXPECT_EQ(Counter(), "1000");
    runtime.RunSeconds(1.0);
    const int midway = std::stoi(Counter());
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 1200);
    runtime.RunSeconds(1.2);
    EXPECT_EQ(Counter(), "1200");
    EXPECT_FALSE(Active("Canvas/coinsAnimationObject"));
    EXPECT_EQ(Sounds("coin_add"), 17);
    EXPECT_EQ(Pref("Coins"), 1200);
}

TEST_F(CoinCountUp, TheRewardIsKeptWhenTheSceneIsDroppedDuringTheCount) {
    CoinsManager::instance->AddCoinsAnimation(200);
    runtime.RunSeconds(0.5);
    EXPECT_EQ(Pref("Coins"), 1200);
    // Drops the scene half a second into the count. The reopened menu must show 1200, with the
    // reward neither lost nor added again.
    runtime.UnloadAllScenes();
    PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 0);
    Return();
    EXPECT_EQ(Pref("Coins"), 1200);
    EXPECT_EQ(Counter(), "1200");
}

TEST_F(CoinCountUp, TwoCountUpsBothCountAndZeroStillRattles) {
    CoinsManager::instance->AddCoinsAnimation(100);
    runtime.RunSeconds(0.5);
    // Begins while the first count is still running; neither may overwrite the other, so 1000 +
    // 100 + 100 must be the final figure.
    CoinsManager::instance->AddCoinsAnimation(100);
    runtime.RunSeconds(3);
    EXPECT_EQ(Pref("Coins"), 1200);
    EXPECT_EQ(Counter(), "1200");
    ClearSounds();
    // Adding nothing leaves the balance alone but still plays the whole series of sounds.
    CoinsManager::instance->AddCoinsAnimation(0);
    runtime.RunSeconds(3);
    EXPECT_EQ(Pref("Coins"), 1200);
    EXPECT_EQ(Sounds("coin_add"), 17);
}

TEST_F(CoinCountUp, CoinIconsFlyFromTheMiddleToTheHeaderCoin) {
    RectTransform* headerCoin = Object("Canvas/Header/Wallet/CoinIcon")->GetComponent<RectTransform>();
    CoinsManager::instance->AddCoinsAnimation(50);
    runtime.RunSeconds(0.5);
    GameObject* canvas = Object("Canvas");
    std::vector<RectTransform*> flying;
    for (Transform* child : canvas->transform->children())
        if (child->gameObject->name == "CoinTemplate(Clone)") flying.push_back(child->gameObject->GetComponent<RectTransform>());
    ASSERT_EQ(flying.size(), 5u);
    const Vector2 target = headerCoin->ScreenBounds().center();
    // Half a second in, the icons must still be well away from the header; three seconds later
    // each has to be within a pixel of it.
    for (RectTransform* icon : flying) EXPECT_GT(glm::distance(icon->screenPosition(), target), 200.0f);
    runtime.RunSeconds(3);
    for (RectTransform* icon : flying) EXPECT_LT(glm::distance(icon->screenPosition(), target), 1.0f);
}

}  // namespace
