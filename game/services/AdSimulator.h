#pragma once
// The local ad back end: what a player would see of the ad services, as
// state. It stands behind the mediation, display-ad and native-dialog
// interfaces at once (their operations have distinct names). Time passes
// only through Advance (real seconds), so tests step it exactly; in a run
// AdSimulatorOverlay advances it each frame and draws the state as labelled
// test ads.
//
//   - banner: one placement at a time;
//   - large banner: its rectangle in density-independent units;
//   - interstitial: full screen, closable after kInterstitialCloseAfter s;
//   - rewarded video: plays kVideoSeconds, then counts as watched and raises
//     the completed event once; closed early it grants nothing;
//   - native ad: its placement and pixel rectangle;
//   - toast: the platform's short message, for kToastSeconds;
//   - exit dialog: Yes ends the run (Application::Quit), No closes it.
//
// Initialisation finishes on the next Advance, as a real service's does
// some time after the call.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/services/AdFill.h"
#include "game/services/IAdMediationService.h"
#include "game/services/IDisplayAdService.h"
#include "game/services/INativeDialogService.h"

class AdSimulator : public IAdMediationService, public IDisplayAdService, public INativeDialogService {
public:
    static constexpr float kInterstitialCloseAfter = 2.0f;  // s
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kSlowFillSeconds = 3.0f;         // from request to ready, with AdFill::Slow
    static constexpr float kToastSeconds = 2.5f;

    explicit AdSimulator(AdFill fill = AdFill::Fill) : fill_(fill) {}

    // --- the services ---
    void Initialize(bool consent) override;               // mediation
    void SetConsent(bool consent) override { consent_ = consent; Changed(); }
    void ShowBanner(int32_t placement) override;
    void HideBanner() override;
    void ShowInterstitial(int32_t placement) override;
    bool IsRewardedVideoReady(int32_t placement) override;
    void RequestRewardedVideo(int32_t placement) override;
    void ShowRewardedVideo(int32_t placement) override;
    void ShowNative(int32_t placement, const AdRect& pixels) override;
    void HideNative(int32_t placement) override;
    void StartDisplayAds(bool consent) override;
    void SetDisplayAdConsent(bool consent) override { displayConsent_ = consent; Changed(); }
    void ShowLargeBanner(const AdRect& units) override;
    void HideLargeBanner() override;
    void ShowMessage(const std::string& text) override;
    void ShowExitDialog() override;

    // --- the player and the clock ---
    void Advance(float realSeconds);
    // False (nothing happens) before the close control shows.
    bool CloseInterstitial();
    // Stops the video unwatched: no reward.
    void CloseVideo();
    void AnswerExit(bool yes);

    // --- what shows ---
    AdFill fill() const { return fill_; }
    bool initialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }
    bool consent() const { return consent_; }
    bool displayStarted() const { return displayStarted_; }
    bool displayConsent() const { return displayConsent_; }
    std::optional<int32_t> banner() const { return banner_; }
    std::optional<AdRect> bigBanner() const { return bigBanner_; }  // density-independent units
    std::optional<int32_t> interstitial() const { return interstitial_; }
    bool interstitialClosable() const { return interstitial_ && interstitialAge_ >= kInterstitialCloseAfter; }
    std::optional<int32_t> video() const { return video_; }
    float videoRemaining() const { return videoRemaining_; }  // s
    std::optional<int32_t> nativePlacement() const { return native_; }
    AdRect nativeRect() const { return nativeRect_; }  // pixels
    std::optional<std::string> toast() const { return toast_; }
    bool exitDialog() const { return exitDialog_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int videosShown() const { return videosShown_; }
    int videoRequests() const { return videoRequests_; }
    int videosCompleted() const { return videosCompleted_; }

    // Called after every change of what shows (the overlay redraws).
    std::function<void()> changed;

private:
    void Changed() {
        if (changed) changed();
    }
    bool FullScreenShowing() const { return interstitial_ || video_; }

    AdFill fill_;
    bool initialized_ = false;
    bool initPending_ = false;
    int initializeCalls_ = 0;
    bool consent_ = false;
    bool displayStarted_ = false;
    bool displayConsent_ = false;
    std::optional<int32_t> banner_;
    std::optional<AdRect> bigBanner_;
    std::optional<int32_t> interstitial_;
    float interstitialAge_ = 0;
    std::optional<int32_t> video_;
    float videoRemaining_ = 0;
    std::map<int32_t, float> loading_;  // placement -> s until ready (slow fill)
    std::map<int32_t, bool> ready_;     // placement -> a loaded video waits (slow fill)
    std::optional<int32_t> native_;
    AdRect nativeRect_;
    std::optional<std::string> toast_;
    float toastRemaining_ = 0;
    bool exitDialog_ = false;
    int interstitialsShown_ = 0;
    int videosShown_ = 0;
    int videoRequests_ = 0;
    int videosCompleted_ = 0;
};
