// The ads facade over the simulator: the interstitial rule, the exit ad,
// rewarded videos in each fill mode and their completed event, the large
// banner's place, the native ad's rectangle and the one initialisation.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/BigBannerLayout.h"
#include "tests/support/SimulatedAds.h"

namespace {

using AdsFacade = SimulatedAds;

// Records the placement of every interstitial the service is asked for.
class InterstitialLog : public IAdMediationService {
public:
    // Receives the placement after the facade has applied its rule, so the log can differ from the
    // index the caller passed to showAd.
    void ShowInterstitial(int32_t placement) override { shown.push_back(placement); }
    std::vector<int32_t> shown;
};

// The counting state is static and outlives a test, so Reset comes first, to start the count from
// nothing, and again last, to leave nothing for the next test.
TEST(AdsUtility, EveryThirdInterstitialIsPlacementZeroAndTheCountStartsAgain) {
    auto log = std::make_shared<InterstitialLog>();
    AdsUtility::Reset();
    AdsUtility::Install(log, nullptr, nullptr);
    // The two 7s are the third and sixth calls and arrive as 0. Calls four and five pass through
    // unchanged because the count restarted after the third, and the seventh call is the first of
    // a new group, so its 2 survives.
    for (int32_t index : {3, 5, 7, 3, 5, 7, 2}) AdsUtility::showAd(index);
    EXPECT_EQ(log->shown, (std::vector<int32_t>{3, 5, 0, 3, 5, 0, 2}));
    AdsUtility::Reset();
}

TEST(AdsUtility, TheExitAdAsksForTheExitDialogAndCountsAsAnInterstitialCall) {
    auto log = std::make_shared<InterstitialLog>();
    auto dialogs = std::make_shared<AdSimulator>();
    AdsUtility::Reset();
    AdsUtility::Install(log, nullptr, dialogs);
    AdsUtility::showAd(6);
    AdsUtility::showExitAd();  // its showAd(0) is the second call
    AdsUtility::showAd(6);     // the third: forced to 0
    EXPECT_TRUE(dialogs->exitDialog());
    // The middle 0 is the exit ad's own placement and the last is the forced one. If the exit ad
    // bypassed the count, the final showAd(6) would be only the second call and would log 6.
    EXPECT_EQ(log->shown, (std::vector<int32_t>{6, 0, 0}));
    AdsUtility::Reset();
}

TEST(AdsUtility, WithoutServicesEveryCallIsHarmless) {
    AdsUtility::Reset();
    int completions = 0;
    // The completed event belongs to the facade rather than to a service, so a handler can
    // subscribe with nothing installed.
    AdsUtility::rewardedVideoCompleted().Subscribe([&] { ++completions; });
    AdsUtility::showBanner(0);
    AdsUtility::hideBanner();
    AdsUtility::showBigBanner(BigBannerPosition::Right);
    AdsUtility::hideBigBanner();
    AdsUtility::showAd(1);
    AdsUtility::showExitAd();
    AdsUtility::showRewardedVideo();
    AdsUtility::showNativeAd(0, nullptr);
    AdsUtility::hideNativeAd(0);
    AdsUtility::initialize(true);
    EXPECT_FALSE(AdsUtility::adServiceExists());
    EXPECT_EQ(completions, 0);
    AdsUtility::Reset();
}

TEST_F(AdsFacade, AReadyVideoPlaysAndTheNextIsRequested) {
    AdsUtility::showRewardedVideo();
    EXPECT_EQ(ads->video(), AdsUtility::RewardedVideoPlacement);
    // This request is for the following video. The one now playing was ready without any request
    // being counted.
    EXPECT_EQ(ads->videoRequests(), 1);
    EXPECT_FALSE(ads->toast());
}

TEST_F(AdsFacade, WithNoVideoThePlayerIsToldAndOneIsRequested) {
    Install(AdFill::None);
    int completions = 0;
    AdsUtility::rewardedVideoCompleted().Subscribe([&] { ++completions; });
    AdsUtility::showRewardedVideo();
    EXPECT_FALSE(ads->video());
    EXPECT_EQ(ads->toast(), "No Video is Availble, Please Try Later.");
    EXPECT_EQ(ads->videoRequests(), 1);
    // Ten seconds outlasts the toast, and also shows that the request made above does not later
    // turn into a completion by itself.
    Run(10);
    EXPECT_FALSE(ads->toast()) << "the message is short-lived";
    EXPECT_EQ(completions, 0);
}

// The fill time runs from the first request. Asking again while the video is still loading does
// not restart it, or the third showRewardedVideo would find nothing ready.
TEST_F(AdsFacade, ASlowFillIsReadyAFewSecondsAfterTheRequest) {
    Install(AdFill::Slow);
    AdsUtility::showRewardedVideo();
    EXPECT_TRUE(ads->toast());
    Run(AdSimulator::kSlowFillSeconds - 0.5f);
    AdsUtility::showRewardedVideo();
    EXPECT_FALSE(ads->video()) << "still loading";
    // The previous run stopped 0.5 s short of the fill time, so 0.6 s more lands 0.1 s past it.
    Run(0.6f);
    AdsUtility::showRewardedVideo();
    EXPECT_TRUE(ads->video());
    // The next video was requested when this one started, so it is loaded by now only while
    // kVideoSeconds + 0.1 is at least kSlowFillSeconds. Changing either constant can break this
    // step.
    Run(AdSimulator::kVideoSeconds + 0.1f);
    AdsUtility::showRewardedVideo();
    EXPECT_TRUE(ads->video()) << "the one requested as the last started loaded while it played";
    // Closing the second video at once leaves the request made at its start no time to fill,
    // unlike the one before it.
    ads->CloseVideo();
    AdsUtility::showRewardedVideo();
    EXPECT_FALSE(ads->video()) << "this time the next was asked for just now";
}

TEST_F(AdsFacade, AVideoWatchedToTheEndCompletesOnceAndOneClosedEarlyGrantsNothing) {
    int completions = 0;
    AdsUtility::rewardedVideoCompleted().Subscribe([&] { ++completions; });

    AdsUtility::showRewardedVideo();
    // Stops 0.2 s before the end. The 0.3 s that follows crosses it by 0.1 s, so the completion is
    // pinned to the end of the video and not to its start.
    Run(AdSimulator::kVideoSeconds - 0.2f);
    EXPECT_EQ(completions, 0);
    Run(0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ads->video());
    Run(10);
    EXPECT_EQ(completions, 1);

    AdsUtility::showRewardedVideo();
    // The 4 s must stay shorter than kVideoSeconds, otherwise the video would complete before
    // CloseVideo and the count would reach 2.
    Run(4);
    ads->CloseVideo();
    Run(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ads->video());
}

TEST_F(AdsFacade, AnUnsubscribedHandlerHearsNoMoreCompletions) {
    int first = 0, second = 0;
    // Subscribe returns the token that Unsubscribe needs to single out this handler. Both handlers
    // hear the first video and only the second hears the next, which gives 1 and 2.
    ServiceEvent::Token a = AdsUtility::rewardedVideoCompleted().Subscribe([&] { ++first; });
    AdsUtility::rewardedVideoCompleted().Subscribe([&] { ++second; });
    AdsUtility::showRewardedVideo();
    Run(AdSimulator::kVideoSeconds + 0.1f);
    AdsUtility::rewardedVideoCompleted().Unsubscribe(a);
    AdsUtility::showRewardedVideo();
    Run(AdSimulator::kVideoSeconds + 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(AdsFacade, InitialisationTakesEffectOncePerRunAndThenRequestsAVideo) {
    // initialize only starts the service. It comes up during the frames run next, and the first
    // video request follows from that.
    AdsUtility::initialize(false);
    EXPECT_EQ(ads->videoRequests(), 0) << "the request waits for the service to be up";
    Run(0.1f);
    EXPECT_TRUE(ads->initialized());
    EXPECT_EQ(ads->videoRequests(), 1);
    EXPECT_FALSE(ads->consent());
    EXPECT_TRUE(ads->displayStarted());
    EXPECT_FALSE(ads->displayConsent()) << "the display-ad service gets the same flag";

    AdsUtility::initialize(false);  // a later menu scene of the same run
    Run(0.1f);
    EXPECT_EQ(ads->initializeCalls(), 1);
    EXPECT_EQ(ads->videoRequests(), 1);

    // A changed answer reaches both services as a new consent flag without a second initialisation
    // or another video request.
    AdsUtility::initialize(true);  // the player changed the answer
    Run(0.1f);
    EXPECT_EQ(ads->initializeCalls(), 1);
    EXPECT_EQ(ads->videoRequests(), 1);
    EXPECT_TRUE(ads->consent());
    EXPECT_TRUE(ads->displayConsent());
}

TEST_F(AdsFacade, BannersReplaceEachOtherAndHide) {
    AdsUtility::showBanner(0);
    AdsUtility::showBanner(1);
    // There is one banner slot, so showing placement 1 displaces placement 0 without a hide in
    // between.
    EXPECT_EQ(ads->banner(), 1);
    AdsUtility::hideBanner();
    EXPECT_FALSE(ads->banner());
}

TEST_F(AdsFacade, TheNativeAdFillsTheScreenRectangleOfItsObject) {
    Runtime rt;
    Screen::SetSize(960, 540);  // half the reference size: canvas units are half pixels
    GameObject* area = nullptr;
    rt.BuildScene("ui", [&] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        area = GameObject::Create("NativeArea", canvas->transform);
        auto* r = area->AddComponent<RectTransform>();
        r->anchoredPosition = {-400, 100};
        r->sizeDelta = {300, 200};
    });
    // The rectangle is measured from the top left with y downwards, while the anchored position
    // has y upwards. At scale 0.5 the offset (-400, 100) becomes 200 pixels left and 50 up, so the
    // centre is (280, 220). Taking off half of 150 x 100 gives the corner (205, 170).
    AdsUtility::showNativeAd(AdsUtility::NativePlacement, area);
    ASSERT_EQ(ads->nativePlacement(), 0);
    // Centre (480 - 200, 270 - 50) in pixels, 150 x 100.
    EXPECT_EQ(ads->nativeRect(), (AdRect{205, 170, 150, 100}));
    AdsUtility::hideNativeAd(1);
    // Placement 0 still tests true here, because the accessor reports whether a placement is held
    // and not whether its number is non-zero.
    EXPECT_TRUE(ads->nativePlacement()) << "another placement's hide leaves it";
    AdsUtility::hideNativeAd(0);
    EXPECT_FALSE(ads->nativePlacement());
    // The screen size is static, so it is put back for the tests that follow.
    Screen::Reset();
}

// One row of the layout table. Width and height are in pixels, unlike the expected rectangle, so
// the dpi decides how the two relate.
struct BannerCase {
    const char* name;
    BigBannerPosition position;
    float width, height, dpi;
    AdRect expected;  // density-independent units
};

// For 1920 x 1080 the width is 1920 / 3 = 640 and the height 1080 / 2 = 540. The top is (1080 -
// 540) / 2 = 270 and the margin 1920 / 20 = 96, so the right banner starts at 1920 - 96 - 640 =
// 1184.
TEST(BigBannerLayout, AThirdByAHalfCentredAndATwentiethFromItsEdge) {
    const BannerCase cases[] = {
        // At 160 dpi a unit is a pixel.
        {"left at 160 dpi", BigBannerPosition::Left, 1920, 1080, 160, {96, 270, 640, 540}},
        {"right at 160 dpi", BigBannerPosition::Right, 1920, 1080, 160, {1184, 270, 640, 540}},
        // 2400 x 1080 at 480 dpi: a third of the pixels.
        {"left at 480 dpi", BigBannerPosition::Left, 2400, 1080, 480, {40, 90, 800.0f / 3, 180}},
        {"right at 480 dpi", BigBannerPosition::Right, 2400, 1080, 480, {2400.0f / 3 - 40 - 800.0f / 3, 90, 800.0f / 3, 180}},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AdRect r = BigBannerLayout::For(c.position, c.width, c.height, c.dpi);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
        // Converting back must put the centre a twentieth plus a sixth of the width from the
        // chosen edge. For 2400 pixels that is 120 + 400 = 520 on the left and 2280 - 400 = 1880
        // on the right.
        const AdRect px = BigBannerLayout::ToPixels(r, c.dpi);
        EXPECT_NEAR(px.x + px.width / 2, c.position == BigBannerPosition::Left ? c.width / 20 + c.width / 6
                                                                                 : c.width * 19 / 20 - c.width / 6,
                    1e-2);
    }
}

TEST_F(AdsFacade, TheLargeBannerIsPlacedForTheScreenAndItsDensity) {
    Screen::SetSize(2400, 1080);
    // Size and density are set before the banner is shown, since they feed its placement: the
    // margin is 2400 / 20 = 120 pixels, or 40 units at 480 dpi.
    Screen::dpi(480);
    AdsUtility::showBigBanner(BigBannerPosition::Left);
    ASSERT_TRUE(ads->bigBanner());
    EXPECT_NEAR(ads->bigBanner()->x, 40, 1e-3);
    EXPECT_NEAR(ads->bigBanner()->height, 180, 1e-3);
    AdsUtility::hideBigBanner();
    EXPECT_FALSE(ads->bigBanner());
    Screen::Reset();
}

}  // namespace
