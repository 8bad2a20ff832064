/*
 * Passes the game's ad calls on to whichever services are installed, and skips those that are
 * absent. All state is static and shared by the whole run. Install comes first, then initialize,
 * which starts the services and requests the first rewarded video once mediation reports that it
 * is ready. Completed videos travel from the service through a forwarding subscription to
 * completed_, where the game listens.
 */
#include "game/services/AdsUtility.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/services/BigBannerLayout.h"
#include "game/services/IAdMediationService.h"
#include "game/services/IDisplayAdService.h"
#include "game/services/INativeDialogService.h"

void AdsUtility::showBanner(int32_t index) {
    if (ads_) ads_->ShowBanner(index);
}

void AdsUtility::hideBanner() {
    if (ads_) ads_->HideBanner();
}

void AdsUtility::showBigBanner(BigBannerPosition position) {
    if (!display_) return;
    // The rectangle is worked out from the screen as it is at this call and is not updated
    // afterwards.
    display_->ShowLargeBanner(BigBannerLayout::For(position, static_cast<float>(Screen::width()),
                                              static_cast<float>(Screen::height()), Screen::dpi()));
}

void AdsUtility::hideBigBanner() {
    if (display_) display_->HideLargeBanner();
}

void AdsUtility::showAd(int32_t index) {
    // Three calls of showAd(2) in a row show placements 2, 2 and 0. Calls count even without a
    // service, and so do those from showExitAd.
    if (++adCalls_ >= 3) {
        index = 0;
        adCalls_ = 0;
    }
    if (ads_) ads_->ShowInterstitial(index);
}

void AdsUtility::showExitAd() {
    if (dialogs_) dialogs_->ShowExitDialog();
    showAd(0);
}

void AdsUtility::showRewardedVideo() {
    if (!ads_) return;
    if (ads_->IsRewardedVideoReady(RewardedVideoPlacement)) {
        // Show comes before the request: a service may ignore a request while a loaded video is
        // still waiting, as the simulator does under slow fill.
        ads_->ShowRewardedVideo(RewardedVideoPlacement);
        ads_->RequestRewardedVideo(RewardedVideoPlacement);
        return;
    }
    ads_->RequestRewardedVideo(RewardedVideoPlacement);
    if (dialogs_) dialogs_->ShowMessage(NoVideoMessage);
}

void AdsUtility::showNativeAd(int32_t placement, const GameObject* area) {
    if (!ads_ || !area) return;
    const RectTransform* rect = area->GetComponent<RectTransform>();
    if (!rect) return;
    const Rect r = rect->ScreenBounds();
    ads_->ShowNative(placement, {r.x, r.y, r.width, r.height});
}

void AdsUtility::hideNativeAd(int32_t placement) {
    if (ads_) ads_->HideNative(placement);
}

void AdsUtility::initialize(bool consent) {
    if (initialized_) {
        if (consent == consent_) return;
        consent_ = consent;
        if (ads_) ads_->SetConsent(consent);
        if (display_) display_->SetDisplayAdConsent(consent);
        return;
    }
    initialized_ = true;
    consent_ = consent;
    if (ads_) {
        // Subscribed before Initialize, so that a service raising the event during that call is
        // heard as well.
        initToken_ = ads_->onInitialized.Subscribe([] {
            if (ads_) ads_->RequestRewardedVideo(RewardedVideoPlacement);
        });
        ads_->Initialize(consent);
    }
    if (display_) display_->StartDisplayAds(consent);
}

void AdsUtility::Install(std::shared_ptr<IAdMediationService> ads, std::shared_ptr<IDisplayAdService> display,
                         std::shared_ptr<INativeDialogService> dialogs) {
    // The tokens belong to the old service, so they are given back before ads_ is replaced;
    // otherwise a service kept alive elsewhere would go on raising completed_.
    if (ads_) {
        ads_->onRewardedVideoCompleted.Unsubscribe(forwardToken_);
        ads_->onInitialized.Unsubscribe(initToken_);
    }
    ads_ = std::move(ads);
    display_ = std::move(display);
    dialogs_ = std::move(dialogs);
    forwardToken_ = ads_ ? ads_->onRewardedVideoCompleted.Subscribe([] { completed_.Raise(); }) : 0;
    // initialized_ is left as it was, so services installed after initialize are not started by a
    // later call to it unless Reset comes between.
    initToken_ = 0;
}

void AdsUtility::Reset() {
    Install(nullptr, nullptr, nullptr);
    completed_.Clear();
    adCalls_ = 0;
    initialized_ = false;
    consent_ = false;
}
