#pragma once
// The game's one way to its ads. Banners by placement, the large banner, the
// interstitials with their every-third-call rule, the exit ad, rewarded
// videos and their completed event, the native ad, and the initialisation
// with the player's consent. No operation reports failure: an ad that
// cannot be shown is simply not shown.
//
// The services behind it are installed once per run (the local back ends, or
// recording ones in tests); with none installed every call does nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "game/services/BigBannerPosition.h"
#include "game/services/ServiceEvent.h"

class GameObject;
class IAdMediationService;
class IDisplayAdService;
class INativeDialogService;

class AdsUtility {
public:
    static constexpr int32_t RewardedVideoPlacement = 4;
    static constexpr int32_t NativePlacement = 0;
    static inline const std::string NoVideoMessage = "No Video is Availble, Please Try Later.";

    static void showBanner(int32_t index);
    static void hideBanner();
    // In density-independent units: see BigBannerLayout.
    static void showBigBanner(BigBannerPosition position);
    static void hideBigBanner();
    // Every third call shows placement 0 instead, and the count starts again.
    static void showAd(int32_t index);
    // The platform's exit dialog, then showAd(0).
    static void showExitAd();
    // A ready video of placement 4 is shown and the next one requested;
    // otherwise one is requested and the player told that none is ready.
    static void showRewardedVideo();
    // Raised once for each video watched to the end, on the main thread.
    static ServiceEvent& rewardedVideoCompleted() { return completed_; }

    // Whether an ad service is installed; native-ad callers check it first.
    static bool adServiceExists() { return static_cast<bool>(ads_); }
    // Placement `placement` in the screen rectangle of the object's RectTransform.
    static void showNativeAd(int32_t placement, const GameObject* area);
    static void hideNativeAd(int32_t placement);

    // Takes effect once per run: the mediation and display-ad services start
    // with the flag, and a finished start requests a rewarded video of
    // placement 4. A later call with another answer hands the new answer to
    // both services without starting them again.
    static void initialize(bool consent);
    static bool initialized() { return initialized_; }
    static bool consent() { return consent_; }

    // The run's services; any may be null. Replaces what was installed.
    static void Install(std::shared_ptr<IAdMediationService> ads, std::shared_ptr<IDisplayAdService> display,
                        std::shared_ptr<INativeDialogService> dialogs);
    // Back to no services, no subscribers, no initialisation and a fresh count.
    static void Reset();

private:
    static inline std::shared_ptr<IAdMediationService> ads_;
    static inline std::shared_ptr<IDisplayAdService> display_;
    static inline std::shared_ptr<INativeDialogService> dialogs_;
    static inline ServiceEvent completed_;
    static inline ServiceEvent::Token forwardToken_ = 0;  // on the mediation service's completed event
    static inline ServiceEvent::Token initToken_ = 0;     // on its initialised event
    static inline int32_t adCalls_ = 0;                   // showAd calls since placement 0 was last forced
    static inline bool initialized_ = false;
    static inline bool consent_ = false;
};
