// Rewarded videos through the ad simulator: the revive after a real crash,
// what a video that is missing or closed early leaves, the double reward
// paid once, and, in the menu, the free coins, the reward bonus and the rule
// that every enabled helper acts on every watched video by its own purpose.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "game/menu/MMScript.h"
#include "game/missions/HitBlastScript.h"
#include "game/missions/LevelFail_Handler.h"
#include "game/play/DoubleRewardTimer.h"
#include "game/play/RewardedVideoHelper.h"
#include "game/presentation/CoinsManager.h"
#include "game/progress/MyGameConstants.h"
#include "game/services/AdSimulator.h"
#include "game/services/AdSimulatorOverlay.h"
#include "game/services/AdsUtility.h"
#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

// The gameplay scene with the ad simulator drawn over it and a helper on an
// object of its own, which the failure panel's closing leaves active.
class RewardedVideo : public MissionScene {
protected:
    // The fixture's constructor runs before the test body, so the tween system is in the runtime
    // before Load.
    RewardedVideo() { runtime.GetOrAddSystem<TweenEngine>(); }
    // The installed services are static and would otherwise carry over into the next test.
    ~RewardedVideo() override { AdsUtility::Reset(); }

    // Call it after Load, because the overlay and the helper are created in the scene that is
    // current. Reset comes before Install so that it cannot undo it. One simulator fills all three
    // roles, so its video() and toast() show whatever the helper caused.
    void Start(AdFill fill) {
        ads = std::make_shared<AdSimulator>(fill);
        AdsUtility::Reset();
        AdsUtility::Install(ads, ads, ads);
        AdSimulatorOverlay::Create(ads);
        helper = GameObject::Create("Ads")->AddComponent<RewardedVideoHelper>();
    }
    // Frames until the aeroplane is back, at most `seconds`.
    void RunUntilRevived(double seconds) {
        // Goes frame by frame and stops at the first one with the aeroplane active, so its
        // position can be read before it flies on. Running out of time is not reported: callers
        // check activeSelf themselves.
        for (double t = 0; t < seconds && !plane->activeSelf(); t += kStep) RunReal(kStep, kStep);
    }

    std::shared_ptr<AdSimulator> ads;
    RewardedVideoHelper* helper = nullptr;
};

// Two obstacles tell the two re-arming rules apart: the one at 4 is hit and fires, while the one
// at -40 is never touched.
TEST_F(RewardedVideo, AWatchedReviveVideoPutsTheAeroplaneFiftyUpHeadingBackAndReArmsItsObstacleAfterThreeSeconds) {
    HitBlastScript* ahead = nullptr;
    HitBlastScript* behind = nullptr;
    furnish = [&] {
        ahead = AddObstacle(4, "Ahead");
        behind = AddObstacle(-40, "Behind");
    };
    Load();
    Start(AdFill::Fill);
    gh->hitBlastScripts = {ahead, behind};
    // With a heading other than zero, turning back by 180 degrees differs from simply setting the
    // yaw to 180.
    plane->transform->rotation(Quat::Euler(0, 30, 0));
    Fly({0, 0, 30}, 0.5);
    ASSERT_FALSE(plane->activeSelf()) << "crashed";
    RunReal(3.1);
    ASSERT_TRUE(reviveOffer->activeSelf());
    // Taken after the crash and before the video, as the revival is measured from here.
    const Vector3 crashedAt = plane->transform->position();
    const float crashedYaw = plane->transform->eulerAngles().y;  // the impact may have turned it

    helper->ShowRewardedVideoForRevive();
    EXPECT_EQ(helper->rewardType, RewardType::Revive);
    ASSERT_EQ(ads->video(), AdsUtility::RewardedVideoPlacement);
    RunReal(AdSimulator::kVideoSeconds - 0.1);
    EXPECT_FALSE(plane->activeSelf()) << "nothing before the end of the video";
    RunUntilRevived(0.5);
    ASSERT_TRUE(plane->activeSelf());

    const Vector3 at = plane->transform->position();
    EXPECT_NEAR(at.x, crashedAt.x, 1e-3f);
    EXPECT_NEAR(at.y, crashedAt.y + 50, 1e-3f);
    EXPECT_NEAR(at.z, crashedAt.z, 1e-3f);
    const Vector3 euler = plane->transform->eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-2f);
    // Adding 360 keeps the dividend positive, since fmod keeps its sign. A yaw going from 210 to
    // 30 gives -180 + 360 = 180, and one going from 30 to 210 gives 540, which also leaves 180.
    EXPECT_NEAR(std::fmod(euler.y - crashedYaw + 360.0f, 360.0f), 180, 1e-2f);
    EXPECT_NEAR(euler.z, 0, 1e-2f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(levelFailed->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(gh->isReviveShown) << "the next failure is final";

    EXPECT_TRUE(ahead->once) << "the obstacle that fired stays silent";
    EXPECT_FALSE(behind->once) << "the others are armed at once";
    // The checks fall at about 2.8 s and 3.1 s after the revival, on either side of the 3 s limit.
    RunReal(2.8);
    EXPECT_TRUE(ahead->once);
    RunReal(0.3);
    EXPECT_FALSE(ahead->once) << "re-armed after 3 s of real time";
}

TEST_F(RewardedVideo, AfterARevivalAKillVolumeFailsTheLevelForGoodAtOnce) {
    HitBlastScript* rock = nullptr;
    LevelFail_Handler* lake = nullptr;
    furnish = [&] {
        rock = AddObstacle(4);
        // Lies out of the way at first, so that the crash into the rock comes before it.
        lake = AddKillVolume(-20);
    };
    Load();
    Start(AdFill::Fill);
    gh->hitBlastScripts = {rock};
    Fly({0, 0, 30}, 0.5);
    RunReal(3.1);
    helper->ShowRewardedVideoForRevive();
    RunUntilRevived(AdSimulator::kVideoSeconds + 0.5);
    ASSERT_TRUE(plane->activeSelf());
    // The revival lifted the aeroplane by 50, so the volume is moved to its new height, 10 behind
    // it. The flight below covers 15 and is sure to reach it.
    Vector3 lakeAt = plane->transform->position();
    lakeAt.z -= 10;
    lake->transform->position(lakeAt);
    Fly({0, 0, -30}, 0.5);
    EXPECT_TRUE(failedDialog->activeSelf()) << "no 3 s of grace for a fail zone";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
}

TEST_F(RewardedVideo, WithNoVideoThePlayerIsToldAndTheOfferStays) {
    Load();
    Start(AdFill::None);
    gh->LevelFailed();
    helper->ShowRewardedVideoForRevive();
    EXPECT_EQ(ads->toast(), AdsUtility::NoVideoMessage);
    RunReal(6);
    EXPECT_TRUE(reviveOffer->activeSelf());
    // Fails only if the aeroplane is both active and free to move, that is, flying again. Hidden
    // or held are both accepted.
    EXPECT_FALSE(plane->activeSelf() && !body->isKinematic());
}

TEST_F(RewardedVideo, AVideoClosedEarlyLeavesTheOfferAsItWas) {
    Load();
    Start(AdFill::Fill);
    gh->LevelFailed();
    // LevelFailed was called without a crash, so the aeroplane is hidden by hand. That it is still
    // hidden at the end shows that no revival took place.
    plane->SetActive(false);
    helper->ShowRewardedVideoForRevive();
    RunReal(3);
    ads->CloseVideo();
    RunReal(6);
    EXPECT_TRUE(reviveOffer->activeSelf());
    EXPECT_FALSE(plane->activeSelf());
}

class DoubleRewardVideo : public RewardedVideo {
protected:
    void SetUp() override {
        // The reward must be known before Load, and the offer must hang under levelComplete before
        // the level is completed.
        kind.reward = 1000;
        Load();
        Start(AdFill::Fill);
        offer = GameObject::Create("DoubleReward", levelComplete->transform)->AddComponent<DoubleRewardTimer>();
        gh->LevelCompleteHandler();
        RunReal(6.5);  // the dialog is up and its coins have counted up
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // starting from exactly 1000 coins, both saved and shown.
        ASSERT_EQ(MyGameConstants::GetCoins(), 1000);
        ASSERT_EQ(coinsText->text, "1000");
    }
    DoubleRewardTimer* offer = nullptr;
};

// Saving and showing are checked apart. Just after the video 2000 is stored; half a second later
// the text is still between 1000 and 2000, and after another second it has arrived.
TEST_F(DoubleRewardVideo, PaysTheRewardAgainSavesItAtOnceCountsUpAndHidesTheOffer) {
    helper->ShowRewardedVideoForDoubleReward();
    RunReal(AdSimulator::kVideoSeconds + 0.05);
    EXPECT_EQ(MyGameConstants::GetCoins(), 2000) << "saved the moment it is granted";
    EXPECT_FALSE(offer->gameObject->activeSelf());
    RunReal(0.5);
    const int shown = std::stoi(coinsText->text);
    EXPECT_GT(shown, 1000);
    EXPECT_LT(shown, 2000);
    RunReal(1);
    EXPECT_EQ(coinsText->text, "2000");
}

TEST_F(DoubleRewardVideo, IsPaidOncePerCompletionWhateverTheNumberOfWatchedVideos) {
    helper->ShowRewardedVideoForDoubleReward();
    RunReal(AdSimulator::kVideoSeconds + 0.05);
    // A completion with no new video behind it. With the full video that follows, the helper hears
    // three completions, yet the total stays at 1000 + 1000.
    AdsUtility::rewardedVideoCompleted().Raise();
    helper->ShowRewardedVideoForDoubleReward();
    RunReal(AdSimulator::kVideoSeconds + 2);
    EXPECT_EQ(MyGameConstants::GetCoins(), 2000);
    EXPECT_EQ(coinsText->text, "2000");
}

TEST_F(RewardedVideo, ATimedBalloonLevelHasNoRewardToDoubleAndKeepsItsBalloonMoney) {
    kind.timerBalloons = true;
    Load();
    Start(AdFill::Fill);
    MyGameConstants::SetCoins(1500);  // three balloons, saved as they were taken
    gh->LevelCompleteHandler();
    RunReal(6.5);
    // Written by hand with a trailing sign, so that any count-up would overwrite it and be
    // noticed, even one ending at 1500.
    coinsText->text = "1500$";
    // Sets the purpose and raises the event directly, so the helper's reaction is tested without
    // playing a video.
    helper->rewardType = RewardType::DoubleReward;
    AdsUtility::rewardedVideoCompleted().Raise();
    RunReal(2);
    EXPECT_EQ(MyGameConstants::GetCoins(), 1500);
    EXPECT_EQ(coinsText->text, "1500$");
}

TEST_F(RewardedVideo, ADoubleRewardBeforeTheLevelPaidDoublesNothing) {
    kind.reward = 1000;
    Load();
    Start(AdFill::Fill);
    helper->rewardType = RewardType::DoubleReward;
    // LevelCompleteHandler has not run, so although the level is worth 1000, nothing has been paid
    // that could be doubled.
    AdsUtility::rewardedVideoCompleted().Raise();
    EXPECT_EQ(MyGameConstants::GetCoins(), 0);
}

// --- the menu ---

class MenuVideo : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences outlast the runtime, so they are cleared both here and in TearDown; the coin
        // totals below count from zero.
        PlayerPrefs::DeleteAll();
        rt.GetOrAddSystem<TweenEngine>();
        AdsUtility::Reset();
        rt.BuildScene("menu", [this] {
            GameObject* holder = GameObject::Create("MMScript");
            holder->SetActive(false);
            mm = holder->AddComponent<MMScript>();
            // The static pointer is assigned by hand on every SetUp, since it points into the
            // scene of this test's own runtime.
            MMScript::mm = mm;
            garage = GameObject::Create("PlaneSelectorBg");
            garage->SetActive(false);
            mm->PlaneSelectorBg = garage;
            coins = GameObject::Create("Coins")->AddComponent<CoinsManager>();
            // Both helpers start enabled and hear the same event. Tests about a single helper have
            // to disable the second.
            first = GameObject::Create("FreeCoins")->AddComponent<RewardedVideoHelper>();
            second = GameObject::Create("BonusVideo")->AddComponent<RewardedVideoHelper>();
        });
    }
    void TearDown() override {
        AdsUtility::Reset();
        PlayerPrefs::DeleteAll();
    }

    Runtime rt;
    MMScript* mm = nullptr;
    GameObject* garage = nullptr;
    CoinsManager* coins = nullptr;
    RewardedVideoHelper* first = nullptr;
    RewardedVideoHelper* second = nullptr;
};

// rewardType is left at its default, which pays 200: 30 + 200 = 230. With the second helper
// enabled as well, the total would be higher.
TEST_F(MenuVideo, AHelperAskedForNothingGrantsCoinsSavedAtOnce) {
    second->enabled(false);
    MyGameConstants::SetCoins(30);
    AdsUtility::rewardedVideoCompleted().Raise();
    EXPECT_EQ(MyGameConstants::GetCoins(), 230) << "before the count-up shows it";
}

// Had both acted as coin helpers the total would be 400, and had only one acted, either the coins
// or the multiplier would be missing.
TEST_F(MenuVideo, TwoHelpersEachActOnOneVideoByTheirOwnPurpose) {
    first->rewardType = RewardType::Coins;
    second->rewardType = RewardType::RewardPercentage;
    AdsUtility::rewardedVideoCompleted().Raise();
    EXPECT_EQ(MyGameConstants::GetCoins(), 200) << "once, from the first";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("WIN_REWARD_MULTIPLIER", 0), 0.2f);
    EXPECT_TRUE(garage->activeSelf()) << "the chosen level goes on to the garage";
}

TEST_F(MenuVideo, ADisabledHelperHearsNothingAndComingBackItHearsOnce) {
    second->enabled(false);
    first->enabled(false);
    AdsUtility::rewardedVideoCompleted().Raise();
    EXPECT_EQ(MyGameConstants::GetCoins(), 0);
    first->enabled(true);
    AdsUtility::rewardedVideoCompleted().Raise();
    // 200 and not 400: the missed video is not made up for, and enabling the helper again does not
    // subscribe it twice.
    EXPECT_EQ(MyGameConstants::GetCoins(), 200);
}

}  // namespace
}  // namespace play_test
