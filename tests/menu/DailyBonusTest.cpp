// The daily bonus from launch to collection: which reward a launch offers
// after how long, the panel held back until consent, the cards' look, what
// collecting pays and saves, and the cycle beginning again.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"
#include "tests/menu/BonusMenu.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoreOnDisk.h"

using Velkor::Constants;

namespace {

using DailyBonusTest = BonusMenu;

// The tests combine two separate clocks: Run passes game time, which lets the panel's delayed
// check fire, and WallClock moves the date by which the streak is judged. A streak comes either
// from collecting in the test or from CollectedHoursAgo, which seeds the last collection and the
// next reward. Each launch is then judged by the panel, by currentBonus and by the values saved
// through Constants. Collecting goes through a card click or straight through GiveBonus.
TEST_F(DailyBonusTest, AFreshInstallOffersTheFirstRewardOnceConsentIsGivenAndASecondHasPassed) {
    Launch();
    consent->Yes();
    // The two runs bracket the delay: 0.9 s is too early, and 0.9 + 0.2 = 1.1 s is just past it.
    Run(0.9);
    EXPECT_FALSE(PanelShown()) << "the check waits a second of game time";
    Run(0.2);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(bonus->currentBonus, 0);
    for (int i = 0; i < kCards; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_EQ(cards[static_cast<std::size_t>(i)]->interactable, i == 0);
        EXPECT_FLOAT_EQ(CardAlpha(i), i == 0 ? 1.0f : 0.67f);
    }
    // The offered card pulses to 1.1 and back, on and on.
    TweenEngine* tweens = runtime->GetSystem<TweenEngine>();
    EXPECT_TRUE(tweens->IsTweening(cards[0]->transform));
    EXPECT_FALSE(tweens->IsTweening(cards[1]->transform));
    Run(1.0);
    EXPECT_NEAR(cards[0]->transform->localScale().x, 1.1f, 0.02f);
    Run(1.0);
    EXPECT_NEAR(cards[0]->transform->localScale().x, 1.0f, 0.03f);
    // This ends 7.5 s after the panel was seen, between the peak and the rest of a two-second
    // pulse. A scale above 1.04 there shows that the pulse is still repeating.
    Run(5.5);
    EXPECT_GT(cards[0]->transform->localScale().x, 1.04f);
}

TEST_F(DailyBonusTest, ThePanelWaitsForTheConsentDialogHoweverLongItTakes) {
    Launch();
    // Thirty seconds is far beyond the one-second check, so the offer has to be held back rather
    // than dropped.
    Run(30);
    EXPECT_FALSE(PanelShown());
    consent->No();  // either answer releases it
    // One frame is enough: the delay has already run out and does not start again with the answer.
    runtime->RunFrames(1);
    EXPECT_TRUE(PanelShown());
}

// The offers field is compared only when offered is true; in the other rows its 0 has no meaning.
struct LaunchCase {
    const char* name;
    double hoursAgo;  // since the last collection; negative: the clock was set back
    bool offered;
    int32_t offers;   // the card offered
};
// GoogleTest finds this overload by argument lookup and prints the case's name in messages instead
// of the struct's raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class LaunchAfter : public DailyBonusTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchAfter, OffersTheNextRewardOnlyOnTheNextDay) {
    const LaunchCase& c = GetParam();
    // A stored reward of 3 keeps the outcomes apart: a continued streak offers card 3, a restarted
    // one card 0.
    CollectedHoursAgo(c.hoursAgo, 3);
    Launch();
    Run(3);
    EXPECT_EQ(PanelShown(), c.offered);
    if (c.offered) { EXPECT_EQ(bonus->currentBonus, c.offers); }
    // A restart clears the saved streak at launch, before anything is collected.
    if (c.offers == 0 && c.offered) {
        EXPECT_EQ(Constants::GetDailyBonusNumber(), 0) << "the row starts again";
        EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::DailyBonusLastTime));
    }
}

// The window includes 24 hours and excludes 48: 23 is too early, 24 and 47 continue with card 3,
// and 48 starts again at card 0. The names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DailyBonus, LaunchAfter,
                         ::testing::Values(LaunchCase{"After23Hours", 23, false, 0},
                                           LaunchCase{"After24Hours", 24, true, 3},
                                           LaunchCase{"After47Hours", 47, true, 3},
                                           LaunchCase{"After48HoursTheRowStartsAgain", 48, true, 0},
                                           LaunchCase{"ClockSetBack", -5, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyBonusTest, CollectingCoinsSavesThemAtOnceAndAdvancesTheStreak) {
    MyGameConstants::SetCoins(50);
    Launch();
    consent->Yes();
    Run(1.1);
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(runtime->GetSystem<EventSystem>()->Click(cards[0]->gameObject));
    EXPECT_EQ(MyGameConstants::GetCoins(), 50 + Reward(0)) << "saved when granted, before the count-up";
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(cards[0]->interactable);
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 1);
    EXPECT_EQ(Velkor::DateTimeText::Parse(Constants::GetDailyBonusLastTime()), Velkor::DateTimeText::NowLocal());
    // Leaves the coin count-up time to finish, so the header text can be compared with the saved
    // balance.
    Run(3);
    EXPECT_EQ(coins->coinsText[0]->text, std::to_string(50 + Reward(0)));
}

// A game killed after the coins but before the streak would offer the card again.
TEST_F(DailyBonusTest, TheCoinsReachTheStoreFileInTheSameCommitAsTheStreak) {
    MyGameConstants::SetCoins(50);
    StoreOnDisk store;
    Launch();
    consent->Yes();
    Run(1.1);
    ASSERT_TRUE(PanelShown());
    store.SnapshotWhenTold("Coins", {"Coins", "DAILY_BONUS_DONT_SHOW_AGAIN", "DAILY_BONUS_NUMBER_"});
    bonus->GiveBonus(0);
    // The first reward is 100, so 50 + 100 = 150. A separate earlier commit of the coins would
    // show 150 beside a streak number that is not yet 1.
    EXPECT_EQ(store.snapshot(), "Coins=150 DAILY_BONUS_DONT_SHOW_AGAIN=0 DAILY_BONUS_NUMBER_=1");
}

TEST_F(DailyBonusTest, AWeaponUnlockPaysNothingButAdvancesTheStreak) {
    Launch();
    // The type is changed after Launch, which creates the bonus object, and before the reward is
    // given.
    bonus->dailyBonuses[0].bonusType = Velkor::BonusType::WeaponUnlock;
    consent->Yes();
    Run(1.1);
    bonus->GiveBonus(0);
    EXPECT_EQ(MyGameConstants::GetCoins(), 0);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 1);
}

TEST_F(DailyBonusTest, CollectAtTenThenLaunchTheNextDayBeforeAndAfterTenAndTheDayAfterNext) {
    Launch();
    consent->Yes();
    Run(1.1);
    bonus->GiveBonus(0);  // 10:00

    WallClock::AdvanceHours(23.5);  // 09:30 the next day
    Launch();
    Run(2);
    EXPECT_FALSE(PanelShown());

    // 23.5 + 1 = 24.5 hours since the collection, so the second card is due.
    WallClock::AdvanceHours(1);  // 10:30
    Launch();
    Run(2);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(bonus->currentBonus, 1);

    // 24.5 + 24 = 48.5 hours. Merely showing the panel did not renew the collection time, so the
    // row starts again.
    WallClock::AdvanceHours(24);  // 10:30 the day after next, still uncollected
    Launch();
    Run(2);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(bonus->currentBonus, 0);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 0);
}

TEST_F(DailyBonusTest, TheDayAfterTheLastRewardOffersTheFirstAgain) {
    CollectedHoursAgo(25, kCards - 1);
    Launch();
    Run(1.1);
    ASSERT_TRUE(PanelShown());
    ASSERT_EQ(bonus->currentBonus, kCards - 1);
    bonus->GiveBonus(kCards - 1);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 0);
    // Wrapping after the last card also stores 0, but unlike a missed day it keeps the time of the
    // last collection.
    EXPECT_TRUE(PlayerPrefs::HasKey(PrefKeys::DailyBonusLastTime)) << "the streak goes on";

    WallClock::AdvanceHours(24);
    Launch();
    Run(1.1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(bonus->currentBonus, 0);
}

TEST_F(DailyBonusTest, AStoredRewardTheCycleDoesNotHaveOffersTheFirstAndSaysSo) {
    // Thirty hours lies inside the offering window, so only the out-of-range number can send the
    // offer back to card 0.
    CollectedHoursAgo(30, 9);  // saved when the cycle was longer
    LogCapture log;
    Launch();
    Run(1.1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(bonus->currentBonus, 0);
    EXPECT_TRUE(log.WarningContains("stored reward 9"));
    bonus->GiveBonus(0);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 1);
}

TEST_F(DailyBonusTest, ALaterMenuLoadInTheSameRunJudgesByTheLaunchSpan) {
    CollectedHoursAgo(10, 2);
    Launch();
    Run(1.1);
    EXPECT_FALSE(PanelShown());
    // The reloaded menu counts 10 + 20 = 30 hours, while the launch measured only 10; the panel
    // follows the launch.
    WallClock::AdvanceHours(20);  // a whole day since the collection, but not since the launch
    ReloadMenu();
    Run(1.1);
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1) << "the menu's own timekeeper raised the flag";
    EXPECT_FALSE(PanelShown()) << "the launch timekeeper's span is under a day";
}

}  // namespace
