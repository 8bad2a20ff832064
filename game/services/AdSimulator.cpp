/*
 * Holds the ads as plain state that the service calls set, Advance moves on by its timers, and the
 * player's answers clear. Calls that alter what shows end in Changed(), so a drawing layer needs
 * no polling. An interstitial and a video never show together, since both Show methods refuse
 * while either is up. With slow fill, a video passes from loading_ to ready_ to video_, and
 * Advance makes the first of those moves.
 */
#include "game/services/AdSimulator.h"

#include "engine/core/Application.h"

void AdSimulator::Initialize(bool consent) {
    ++initializeCalls_;
    consent_ = consent;
    // Once started, a repeated call only counts and updates the consent, so onInitialized is
    // raised a single time.
    if (!initialized_) initPending_ = true;
    Changed();
}

void AdSimulator::ShowBanner(int32_t placement) {
    banner_ = placement;
    Changed();
}

void AdSimulator::HideBanner() {
    banner_.reset();
    Changed();
}

void AdSimulator::ShowInterstitial(int32_t placement) {
    if (FullScreenShowing()) return;
    interstitial_ = placement;
    interstitialAge_ = 0;
    ++interstitialsShown_;
    Changed();
}

bool AdSimulator::IsRewardedVideoReady(int32_t placement) {
    switch (fill_) {
        case AdFill::Fill:
            return true;
        case AdFill::None:
            return false;
        case AdFill::Slow:
            return ready_[placement];
    }
    return false;
}

void AdSimulator::RequestRewardedVideo(int32_t placement) {
    ++videoRequests_;
    // A repeated request neither restarts a running wait nor loads a second video for the
    // placement.
    if (fill_ != AdFill::Slow || ready_[placement] || loading_.count(placement)) return;
    loading_[placement] = kSlowFillSeconds;
}

void AdSimulator::ShowRewardedVideo(int32_t placement) {
    if (FullScreenShowing() || !IsRewardedVideoReady(placement)) return;
    // Playing uses up the loaded video; under slow fill the next one needs a new request.
    ready_[placement] = false;
    video_ = placement;
    videoRemaining_ = kVideoSeconds;
    ++videosShown_;
    Changed();
}

void AdSimulator::ShowNative(int32_t placement, const AdRect& pixels) {
    native_ = placement;
    nativeRect_ = pixels;
    Changed();
}

void AdSimulator::HideNative(int32_t placement) {
    // Hiding a placement that has since been replaced leaves its successor on screen.
    if (native_ != placement) return;
    native_.reset();
    Changed();
}

void AdSimulator::StartDisplayAds(bool consent) {
    displayStarted_ = true;
    displayConsent_ = consent;
    Changed();
}

void AdSimulator::ShowLargeBanner(const AdRect& units) {
    bigBanner_ = units;
    Changed();
}

void AdSimulator::HideLargeBanner() {
    bigBanner_.reset();
    Changed();
}

void AdSimulator::ShowMessage(const std::string& text) {
    toast_ = text;
    toastRemaining_ = kToastSeconds;
    Changed();
}

void AdSimulator::ShowExitDialog() {
    exitDialog_ = true;
    Changed();
}

void AdSimulator::Advance(float dt) {
    if (dt < 0) dt = 0;
    if (initPending_) {
        // The flags change before the event, so a handler already sees initialized() as true. A
        // slow video requested by a handler enters loading_ before the loop below and is charged
        // this step too: with dt 0.5 it has 2.5 s left afterwards.
        initPending_ = false;
        initialized_ = true;
        onInitialized.Raise();
        Changed();
    }
    for (auto it = loading_.begin(); it != loading_.end();) {
        it->second -= dt;
        if (it->second <= 0) {
            ready_[it->first] = true;
            it = loading_.erase(it);
        } else {
            ++it;
        }
    }
    if (interstitial_) {
        const bool wasClosable = interstitialClosable();
        interstitialAge_ += dt;
        // Reports only the step that crosses the two-second mark, not every step of the age.
        if (interstitialClosable() != wasClosable) Changed();
    }
    if (video_) {
        videoRemaining_ -= dt;
        if (videoRemaining_ <= 0) {
            // Watched to the end: the video closes itself, then the reward is granted.
            video_.reset();
            videoRemaining_ = 0;
            ++videosCompleted_;
            Changed();
            // video_ is already empty here, so a handler may start another video without the
            // finished one blocking it.
            onRewardedVideoCompleted.Raise();
        } else {
            Changed();
        }
    }
    if (toast_) {
        toastRemaining_ -= dt;
        if (toastRemaining_ <= 0) {
            toast_.reset();
            Changed();
        }
    }
}

bool AdSimulator::CloseInterstitial() {
    if (!interstitialClosable()) return false;
    interstitial_.reset();
    Changed();
    return true;
}

void AdSimulator::CloseVideo() {
    if (!video_) return;
    video_.reset();
    videoRemaining_ = 0;
    Changed();
}

void AdSimulator::AnswerExit(bool yes) {
    if (!exitDialog_) return;
    exitDialog_ = false;
    Changed();
    if (yes) Application::Quit();
}
