// The completion sequence of the level controller: the reward and its bonus,
// the unlocks, the timeline of the celebration and the dialog, the counters,
// the single payment per attempt and the three ways out of the dialog.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/SceneManager.h"
#include "tests/support/GameplayFixture.h"
#include "tests/support/StoreOnDisk.h"

namespace play_test {
namespace {

using Completion = GameplayFixture;

// --- reward ---

struct RewardCase {
    const char* name;
    int32_t reward;
    // The bonus as a fraction of the reward, stored by the test as WIN_REWARD_MULTIPLIER; 0.2 adds
    // a fifth.
    float multiplier;
    int32_t paid;
};
// Lets a failure message show the case by its name.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class Reward : public GameplayFixture, public ::testing::WithParamInterface<RewardCase> {};

// Follows one payment through three moments: the balance changes within the call, the multiplier
// is cleared between 1.5 s and 3 s, and the label reaches the full amount by 4.5 s. Clearing the
// multiplier must not alter what was already paid.
TEST_P(Reward, PaysTheRewardWithTheTruncatedBonusAndCountsItUpOnTheDialog) {
    const RewardCase& c = GetParam();
    kind.reward = c.reward;
    PlayerPrefs::SetInt("Coins", 50);
    PlayerPrefs::SetFloat("WIN_REWARD_MULTIPLIER", c.multiplier);
    Load();

    gh->LevelCompleteHandler();
    EXPECT_EQ(gh->CoinsCounter, c.paid);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 50 + c.paid) << "saved at once";
    RunReal(1.5);
    EXPECT_EQ(PlayerPrefs::GetFloat("WIN_REWARD_MULTIPLIER", -1), c.multiplier) << "kept until the dialog";
    EXPECT_EQ(coinsText->text, "-") << "the count-up waits for the dialog";

    RunReal(1.5);  // 3 s: halfway through the count-up
    const int32_t shown = std::stoi(coinsText->text);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, c.paid);
    // The default of -1 tells a multiplier set to zero from a key that was removed.
    EXPECT_EQ(PlayerPrefs::GetFloat("WIN_REWARD_MULTIPLIER", -1), 0.0f);

    RunReal(1.5);
    EXPECT_EQ(coinsText->text, std::to_string(c.paid));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 50 + c.paid);
}

// The bonus is cut to a whole number before it is added: 7 * 0.2 = 1.4 gives 7 + 1 = 8, and 9 *
// 0.2 = 1.8 gives 9 + 1 = 10, where rounding would give 11.
INSTANTIATE_TEST_SUITE_P(Completion, Reward,
                         ::testing::Values(RewardCase{"NoBonus", 1000, 0.0f, 1000},
                                           RewardCase{"AFifthOnTop", 1000, 0.2f, 1200},
                                           RewardCase{"BonusTruncated", 7, 0.2f, 8},
                                           RewardCase{"BonusTruncatedNotRounded", 9, 0.2f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bonus would be about 1e33, which no int32_t can hold, and converting such a float is
// undefined in C++. The bonus is dropped as a whole, not clamped, and one message names the key.
TEST_F(Completion, AStoredMultiplierBeyondTheIntegerRangePaysTheRewardAloneAndSaysSo) {
    kind.reward = 1000;
    PlayerPrefs::SetFloat("WIN_REWARD_MULTIPLIER", 1e30f);
    Load();
    gh->LevelCompleteHandler();
    EXPECT_EQ(gh->CoinsCounter, 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 1000);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("WIN_REWARD_MULTIPLIER"), std::string::npos) << logged[0];
}

// The balance has room for 647 more coins, so adding 1000 would overflow. The stored sum stops at
// the maximum while CoinsCounter keeps the full reward.
TEST_F(Completion, ARewardOnANearlyFullBalanceLeavesItAtTheLimitAndSaysSo) {
    kind.reward = 1000;
    PlayerPrefs::SetInt("Coins", 2147483000);
    Load();
    gh->LevelCompleteHandler();
    EXPECT_EQ(gh->CoinsCounter, 1000) << "the dialog still shows the reward";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), std::numeric_limits<int32_t>::max());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Coins"), std::string::npos) << logged[0];
}

TEST_F(Completion, ATimedBalloonLevelPaysNothingAndKeepsTheBalloonMoneyOnTheDialog) {
    kind.timerBalloons = true;
    kind.reward = 1000;
    PlayerPrefs::SetInt("Coins", 1500);
    Load();
    // Stands for the balloon money already on the label; the coin count-up would overwrite it, so
    // the unchanged text shows that it did not run. The stars still count up.
    coinsText->text = "1500$";
    gh->starsCollectedCount = 2;

    gh->LevelCompleteHandler();
    RunReal(5);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 1500);
    EXPECT_EQ(gh->CoinsCounter, 0);
    EXPECT_EQ(coinsText->text, "1500$");
    EXPECT_EQ(starsText->text, "2");
    EXPECT_EQ(Plays(kCoinClip), 0);
    EXPECT_TRUE(levelComplete->activeSelf());
}

// --- unlocks ---

// A game killed after the reward but before the unlock would keep the coins
// of a level that still shows locked.
TEST_F(Completion, TheRewardReachesTheStoreFileInTheSameCommitAsTheUnlock) {
    kind.reward = 1000;
    PlayerPrefs::SetInt("Coins", 50);
    PlayerPrefs::SetInt("Unlocked_Levels", 4);
    StoreOnDisk store;
    Load(3, 0);
    // Armed after Load, so that nothing written during the setup can trigger it. A separate commit
    // of the coins would show up as Coins=1050 beside Unlocked_Levels=4.
    store.SnapshotWhenTold("Coins", {"Coins", "Unlocked_Levels"});
    gh->LevelCompleteHandler();
    EXPECT_EQ(store.snapshot(), "Coins=1050 Unlocked_Levels=5");
}

struct UnlockCase {
    const char* name;
    // Counted from 0, while Unlocked_Levels is a number of levels, so level n is the newest when
    // unlockedBefore is n + 1: level 3 with 4 open makes 5.
    int32_t levelNo;
    int32_t unlockedBefore;
    int32_t unlockedAfter;
    int32_t chapterEffect;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class Unlock : public GameplayFixture, public ::testing::WithParamInterface<UnlockCase> {};

// Completing an older level must leave the count alone, or replays would open levels one after
// another. The chapter effect is tied to the unlock itself, so level 4 sets it with 5 levels open
// but not again with 6.
TEST_P(Unlock, OpensTheNextLevelOnlyAfterTheNewestAndTheSecondChapterAfterLevelFour) {
    const UnlockCase& c = GetParam();
    PlayerPrefs::SetInt("Unlocked_Levels", c.unlockedBefore);
    Load(c.levelNo, 0);
    gh->LevelCompleteHandler();
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", -1), c.unlockedAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("CHAPTER_UNLOCK_EFFECT", 0), c.chapterEffect);
}

INSTANTIATE_TEST_SUITE_P(Completion, Unlock,
                         ::testing::Values(UnlockCase{"FirstLevelFirstTime", 0, 1, 2, 0},
                                           UnlockCase{"FirstLevelAgain", 0, 2, 2, 0},
                                           UnlockCase{"OlderLevel", 2, 5, 5, 0},
                                           UnlockCase{"NewestLevel", 3, 4, 5, 0},
                                           UnlockCase{"LevelFourOpensTheChapter", 4, 5, 6, 1},
                                           UnlockCase{"LevelFourAgain", 4, 6, 6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- timeline ---

TEST_F(Completion, CelebratesThenSlowsDownThenShowsTheDialog) {
    Load();
    // The speed and the half second of flight take the aeroplane away from its starting place, so
    // a shot placed from the start would be noticed. The pose is read before the call because the
    // shot is placed from it.
    body->velocity({0, 0, 30});
    RunReal(0.5);
    const Vector3 planeAt = plane->transform->position();
    const Quaternion planeTurn = plane->transform->rotation();

    gh->LevelCompleteHandler();
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_TRUE(tilt->activeSelf()) << "the tilt objects are left alone";
    EXPECT_EQ(Plays(kFanfareClip), 1) << "the controller's own source";
    EXPECT_FALSE(counter->activeSelf());
    EXPECT_FALSE(timerPanel->activeSelf());
    EXPECT_FALSE(doubleX->activeSelf());
    EXPECT_FALSE(mobileControls->activeSelf());
    EXPECT_FALSE(plane->GetComponent<AudioSource>()->enabled());
    EXPECT_EQ(Plays(kLevelCompleteClip), 1);
    EXPECT_EQ(heard->EventsOf(AudioEvent::Kind::Stop, kMusicClip).size(), 1u) << "the gameplay music stops";
    EXPECT_TRUE(fireWorks->activeSelf());
    EXPECT_TRUE(fireEmbers->activeSelf());

    // The shot: 120 m ahead, 20 m left, 3 m up in the aeroplane's frame, a root object, left behind.
    EXPECT_FALSE(followRig->activeSelf());
    GameObject* shot = GameObject::Find("CelebrationCamera");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform->parent(), nullptr);
    EXPECT_NE(shot->GetComponent<Camera>(), nullptr);
    EXPECT_NE(shot->GetComponent<AudioListener>(), nullptr);
    // The offset is turned by the aeroplane's rotation before it is added, so it follows the
    // heading and not the world axes. The yaw of 170 degrees below points the camera almost
    // straight back at the aeroplane.
    const Vector3 expectedAt = planeAt + planeTurn * Vector3(-20, 3, 120);
    EXPECT_LT(Vec3::Distance(shot->transform->position(), expectedAt), 1e-3f);
    EXPECT_LT(Quat::Angle(shot->transform->rotation(), planeTurn * Quat::Euler(5, 170, 0)), 0.01f);
    // The shot replaces the follow camera; with both active two views would be drawn.
    EXPECT_EQ(ActiveCameras(), 1);

    struct Moment {
        double at;  // real seconds since the start
        float timeScale;
        bool fireworks, dialog;
    };
    // The samples lie 0.05 s on either side of the changes at 1 s and 2 s. The last one shows that
    // the dialog and the near standstill hold.
    const Moment timeline[] = {
        {0.95, 1.0f, true, false},
        {1.05, 0.5f, true, false},
        {1.95, 0.5f, true, false},
        {2.05, 0.001f, false, true},
        {4.50, 0.001f, false, true},
    };
    double now = 0;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        // RunReal takes a duration, so the time already run is subtracted. It counts real seconds,
        // which the lowered time scale does not stretch.
        RunReal(m.at - now);
        now = m.at;
        EXPECT_FLOAT_EQ(Time::timeScale(), m.timeScale);
        EXPECT_EQ(fireWorks->activeSelf(), m.fireworks);
        EXPECT_EQ(fireEmbers->activeSelf(), m.fireworks);
        EXPECT_EQ(levelComplete->activeSelf(), m.dialog);
    }
    EXPECT_EQ(Plays(kDialogClip), 2) << "once for the objective dialog, once for this one";
    EXPECT_LT(Vec3::Distance(shot->transform->position(), expectedAt), 1e-3f) << "the shot stays where it was set";
    // At a steady 30 m/s it would cover about 30 m in the first second and 15 m in the half-speed
    // one, so 20 m leaves a wide margin.
    EXPECT_GT(Vec3::Distance(plane->transform->position(), planeAt), 20.0f) << "the aeroplane flew on";
}

// The whole sequence is put off, payment and unlock included, and not just the celebration:
// nothing is stored at 4.9 s, all of it is at 5.1 s, and the dialog comes 2 s after that start.
// The joystick and the fanfare do not wait.
TEST_F(Completion, ALandingLevelWaitsFiveSecondsWithTheFollowCameraAndNoShot) {
    kind.landing = true;
    kind.reward = 300;
    Load();
    gh->LevelCompleteHandler();
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_EQ(Plays(kFanfareClip), 1);

    RunReal(4.9);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0);
    // The default of 1 is the count before any unlock, so a missing key passes as well.
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", 1), 1);
    EXPECT_FALSE(fireWorks->activeSelf());
    EXPECT_TRUE(counter->activeSelf());
    EXPECT_TRUE(followRig->activeSelf());

    RunReal(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", 1), 2);
    EXPECT_TRUE(fireWorks->activeSelf());
    EXPECT_FALSE(counter->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    RunReal(2);  // 7.1 s
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_TRUE(followRig->activeSelf());
    EXPECT_EQ(GameObject::Find("CelebrationCamera"), nullptr);
    EXPECT_EQ(ActiveCameras(), 1);
}

// --- counters ---

TEST_F(Completion, TheCoinSoundPlaysSeventeenTimesFromTwoPointOneSeconds) {
    Load();
    // Taken just before the call, on the clock the play times are compared with.
    const double start = Time::realtimeSinceStartup();
    gh->LevelCompleteHandler();
    RunReal(8, 0.005);
    const std::vector<double> times = PlayTimes(kCoinClip);
    // Must stop the test here, since front() on an empty vector is undefined. Seventeen plays make
    // sixteen gaps, so the last falls near 2.1 + 16 * 0.12 = 4.02 s, well inside the 8 s run.
    ASSERT_EQ(times.size(), 17u);
    EXPECT_NEAR(times.front() - start, 2.1, 0.02);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.12, 0.011) << "gap " << i;
    EXPECT_EQ(coinsText->text, "1000");
}

TEST_F(Completion, TheStarsCountUpBetweenTwoAndTwoAndAHalfSeconds) {
    Load();
    // Large enough for the label to show a value strictly between 0 and the total at 2.2 s; with a
    // single star there would be none.
    gh->starsCollectedCount = 40;
    gh->LevelCompleteHandler();
    RunReal(1.95);
    EXPECT_EQ(starsText->text, "-");
    RunReal(0.25);
    const int32_t shown = std::stoi(starsText->text);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 40);
    RunReal(0.35);
    EXPECT_EQ(starsText->text, "40");
}

TEST_F(Completion, AddCoinsAnimationCountsTheGivenAmountWithItsSound) {
    Load();
    // Called without a completion, so the count-up and its sound must work on their own.
    gh->AddCoinsAnimation(250);
    RunReal(5);
    EXPECT_EQ(coinsText->text, "250");
    EXPECT_EQ(Plays(kCoinClip), 17);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0) << "only the animation, no payment";
}

// --- once per attempt ---

TEST_F(Completion, ASecondStartInTheSameAttemptShowsTheDialogButPaysOnce) {
    kind.reward = 400;
    Load();
    gh->LevelCompleteHandler();
    gh->LevelCompleteHandler();  // two detectors at once
    RunReal(3);
    gh->LevelCompleteHandler();  // and once more after the dialog
    RunReal(5);

    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 400);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", 1), 2);
    EXPECT_EQ(Plays(kCoinClip), 17);
    EXPECT_EQ(coinsText->text, "400");
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
}

TEST_F(Completion, AReplayOfTheLevelPaysAgainButUnlocksNothingMore) {
    kind.reward = 400;
    Load();
    gh->LevelCompleteHandler();
    RunReal(3);
    gh->Restart();
    RunReal(0.1);
    ASSERT_EQ(loadedScenes, std::vector<int>{1});
    // The old controller would still hold 400 here, so zero shows that gh points to the one of the
    // reloaded scene. The guard against a second payment belongs to the attempt and is gone with
    // it.
    ASSERT_EQ(gh->CoinsCounter, 0) << "a fresh controller";

    gh->LevelCompleteHandler();
    // Two payments of 400. The unlock went from 1 to 2 the first time, and the level is no longer
    // the newest on the replay.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 800);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", 1), 2);
}

// --- the way out ---

struct NextCase {
    const char* name;
    int32_t planeNo, planeCount;
    int32_t levelNo, levelCount;
    int32_t coinsBefore, reward;
    // Compared with the balance after the reward is paid, so coinsBefore + reward is what counts.
    int32_t nextPrice;  // saved price of aeroplane planeNo + 1
    bool nextOwned;
    int32_t unlockedBefore;
    // expected
    int32_t hintAfterDialog;  // PLANE_BUY_TUTORIAL once the dialog shows
    int32_t hintAfterNext;
    int32_t scene;  // build index loaded
    // The level number kept for the next start: one further, except after the last level or when
    // the second chapter opens, where it stays.
    int32_t currentLevel;
    int32_t comingFromGameplay;
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextOut : public GameplayFixture, public ::testing::WithParamInterface<NextCase> {};

// The dialog may raise the purchase hint, and Next then picks the scene and tells it where the
// player came from. Both are checked at their own moment, because the hint must be in place before
// Next is called.
TEST_P(NextOut, GoesToTheNextLevelTheGarageOrTheMenu) {
    const NextCase& c = GetParam();
    planeCount = c.planeCount;
    levelCount = c.levelCount;
    kind.reward = c.reward;
    PlayerPrefs::SetInt("Coins", c.coinsBefore);
    PlayerPrefs::SetInt("PLANE_COST" + std::to_string(c.planeNo + 1), c.nextPrice);
    if (c.nextOwned) PlayerPrefs::SetInt("Unlocked_Planes" + std::to_string(c.planeNo + 1), 1);
    PlayerPrefs::SetInt("Unlocked_Levels", c.unlockedBefore);
    // What the menu left from earlier visits: each must be overwritten or kept as expected.
    PlayerPrefs::SetInt("PLANE_BUY_TUTORIAL", 2);
    // No case expects 9, so Next has to write this key whichever way it goes. The 2 in the hint is
    // the value that stays when the hint is not raised.
    PlayerPrefs::SetInt("COMING_FROM_GAMEPLAY", 9);
    Load(c.levelNo, c.planeNo);

    gh->LevelCompleteHandler();
    RunReal(2.5);
    ASSERT_TRUE(levelComplete->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("PLANE_BUY_TUTORIAL", 0), c.hintAfterDialog);

    // Counted beforehand, so clicks from the setup do not matter.
    const int clicks = Plays(kClickClip);
    gh->Next();
    // Without this reset the loaded scene would start almost frozen at 0.001.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Plays(kClickClip), clicks + 1);
    RunReal(0.02);
    EXPECT_EQ(loadedScenes, std::vector<int>{c.scene});
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), c.currentLevel);
    EXPECT_EQ(PlayerPrefs::GetInt("COMING_FROM_GAMEPLAY", -1), c.comingFromGameplay);
    EXPECT_EQ(PlayerPrefs::GetInt("PLANE_BUY_TUTORIAL", 0), c.hintAfterNext);
}

// Affordable means strictly more than the price: 400 + 100 = 500 stays in the game, 501 leads to
// the garage with 2. The hint turns to 1 just for aeroplane 0, though aeroplane 2 reaches the
// garage too. An opening chapter comes before the garage, so 5100 coins after level 4 still give
// 1. After the last level the menu loads even if nothing can be bought.
INSTANTIATE_TEST_SUITE_P(
    Completion, NextOut,
    ::testing::Values(
        // aeroplane and count, level and count, coins, reward, next aeroplane's price, bought, open levels;
        // then the hint after the dialog and after Next, the scene loaded, "CurrentLevel", "COMING_FROM_GAMEPLAY"
        NextCase{"CoinsEqualToThePrice",        0, 3, 1, 6, 400,  100, 500, false, 2, 2, 2, 1, 2, 0},
        NextCase{"OneCoinAboveThePrice",        0, 3, 1, 6, 401,  100, 500, false, 2, 1, 1, 0, 2, 2},
        NextCase{"NextAeroplaneBought",         0, 3, 1, 6, 5000, 100, 500, true,  2, 2, 2, 1, 2, 0},
        NextCase{"AeroplaneTwoCanAffordThree",  2, 5, 1, 6, 5000, 100, 500, false, 2, 2, 2, 0, 2, 2},
        NextCase{"TheLastAeroplane",            2, 3, 1, 6, 5000, 100, 500, false, 2, 2, 2, 1, 2, 0},
        NextCase{"TheLastLevel",                2, 3, 5, 6, 0,    100, 500, false, 6, 2, 2, 0, 5, 0},
        NextCase{"TheLastLevelAffordable",      0, 3, 5, 6, 5000, 100, 500, false, 6, 1, 1, 0, 5, 2},
        NextCase{"TheSecondChapterOpens",       0, 3, 4, 6, 5000, 100, 500, false, 5, 1, 1, 0, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
