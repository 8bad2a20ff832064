#pragma once
// The ad-mediation service: banners, interstitials, rewarded videos and
// native ads by placement index. The game reaches it through AdsUtility only;
// a phone build puts the real SDK behind this interface, and the local run
// puts the ad simulator. All calls come on the main thread, and the service
// raises its events on the main thread.

#include <cstdint>

#include "game/services/AdRect.h"
#include "game/services/ServiceEvent.h"

class IAdMediationService {
public:
    virtual ~IAdMediationService() = default;

    // Once per run, from the consent dialog. Without consent only
    // non-personalised ads are served. Raise `onInitialized` when the service is up.
    virtual void Initialize(bool consent) {}
    // The player changed the answer after initialisation; takes effect for
    // the next ads.
    virtual void SetConsent(bool consent) {}

    // The banner of a placement replaces whichever one shows.
    virtual void ShowBanner(int32_t placement) {}
    virtual void HideBanner() {}
    // A full-screen ad; the service decides when the player may close it.
    virtual void ShowInterstitial(int32_t placement) {}

    virtual bool IsRewardedVideoReady(int32_t placement) { return false; }
    // Starts loading one; a request while one is loading or ready changes nothing.
    virtual void RequestRewardedVideo(int32_t placement) {}
    // Plays a ready video. Raise `onRewardedVideoCompleted` once when it was
    // watched to the end; a video closed early or failing raises nothing.
    virtual void ShowRewardedVideo(int32_t placement) {}

    // A native ad drawn in a screen rectangle in pixels.
    virtual void ShowNative(int32_t placement, const AdRect& pixels) {}
    virtual void HideNative(int32_t placement) {}

    ServiceEvent onInitialized;             // raised once, after Initialize succeeded
    ServiceEvent onRewardedVideoCompleted;  // at most once per video shown
};
