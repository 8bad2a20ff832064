#pragma once
// Draws the ad simulator's state as test ads on a canvas of its own, on top
// of everything and kept across scene loads. Each overlay object is active
// exactly while its ad shows, so scripts and screenshots see what a player
// would: TestAdBanner, TestAdBigBanner, TestAdInterstitial (with
// TestAdInterstitialClose), TestAdVideo (with TestAdClose), TestAdNative,
// TestAdToast and ExitDialog (with ExitYes and ExitNo). Every ad says it is a
// test ad, and whether it is personalised. Every object below them is named
// after them too (TestAdBannerText, ExitDialogPanel, ...), so no path of the
// game's own scenes becomes ambiguous.
//
// It also advances the simulator by the frame's real time, so the ads run
// on while the game is paused. Headless runs build it the same way: nothing
// is drawn, the objects still say what shows.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AdSimulator;
class Image;
class RectTransform;
class Text;

class AdSimulatorOverlay : public Behaviour {
public:
    std::shared_ptr<AdSimulator> simulator;

    // Mirrors of the simulator's state for scripted checks; -1: none shows.
    bool initialized = false;
    bool consent = false;
    int32_t bannerPlacement = -1;
    int32_t interstitialPlacement = -1;
    int32_t videoPlacement = -1;
    int32_t nativePlacement = -1;
    bool bigBannerShown = false;
    bool videoReady = false;  // a rewarded video of placement 4 could play now
    std::string toastText;

    // The canvas object "AdSimulator" in the persistent scene, drawing `simulator`.
    static AdSimulatorOverlay* Create(std::shared_ptr<AdSimulator> simulator);

    void Update() override;
    void OnDestroy() override;
    // Brings the objects in line with the simulator's state.
    void Sync();

private:
    void Build();
    void Place(GameObject* object, float x, float y, float width, float height) const;  // screen pixels, y down

    Ref<GameObject> banner_, bigBanner_, native_, interstitial_, interstitialClose_, video_, videoClose_, toast_,
        exitDialog_;
    Ref<Text> bannerLabel_, bigBannerLabel_, nativeLabel_, interstitialLabel_, videoCountdown_, toastLabel_;
    Ref<Image> videoProgress_;
};
