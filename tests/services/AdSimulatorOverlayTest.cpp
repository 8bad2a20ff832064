// The simulator's overlay: each test ad's object is active exactly while the
// ad shows, its controls act on the simulator, and the canvas outlives scene
// loads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/services/AdSimulatorOverlay.h"
#include "tests/support/SimulatedAds.h"

namespace {

// Puts a runtime with input, events and the overlay on top of the simulated ads. Tests show ads
// through AdsUtility or the simulator, look at the overlay's objects by name, and press its
// controls through the event system. Most checks follow the call without a frame in between, so
// the overlay has to react at once; Frames is for what depends on time.
class Overlay : public SimulatedAds {
protected:
    void SetUp() override {
        SimulatedAds::SetUp();
        Screen::SetSize(1920, 1080);
        rt.GetOrAddSystem<InputSystem>();
        events = &rt.GetOrAddSystem<EventSystem>();
        // A loader for two scenes that builds nothing and reports success, so what exists after a
        // load was there before it.
        rt.SetSceneLoader([](int, Scene&) { return true; }, 2);
        overlay = AdSimulatorOverlay::Create(ads);
    }
    // The quit handler and the screen size are static and would carry over into the next test; the
    // handler set in the exit test also captures a local counter by reference. The base class is
    // torn down last, the reverse of SetUp.
    void TearDown() override {
        Application::SetQuitHandler({});
        Screen::Reset();
        SimulatedAds::TearDown();
    }
    // A name that isn't found fails the test as well as returning false, so a misspelt name can't
    // satisfy an EXPECT_FALSE. Hidden ads must therefore exist as inactive objects.
    static bool Active(const char* name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go && go->activeInHierarchy();
    }
    // Without a label the text object is named after the ad: "TestAdBanner" gives
    // AdSimulator/TestAdBanner/TestAdBannerText. If the object or its Text is missing, the
    // placeholder makes the comparison fail with a readable value instead of dereferencing null.
    static std::string LabelOf(const std::string& ad, const std::string& label = "") {
        GameObject* go = GameObject::Find("AdSimulator/" + ad + "/" + (label.empty() ? ad + "Text" : label));
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text : "(no " + ad + "/" + label + ")";
    }
    // Frames of the runtime, which advance the simulator through the overlay.
    void Frames(float seconds) { rt.RunSeconds(seconds); }

    Runtime rt;
    EventSystem* events = nullptr;
    AdSimulatorOverlay* overlay = nullptr;
};

TEST_F(Overlay, EachTestAdShowsExactlyWhileItsAdDoes) {
    const char* all[] = {"TestAdBanner", "TestAdBigBanner", "TestAdInterstitial", "TestAdVideo",
                         "TestAdNative", "TestAdToast", "ExitDialog"};
    for (const char* name : all) EXPECT_FALSE(Active(name)) << name;

    AdsUtility::showBanner(0);
    EXPECT_TRUE(Active("TestAdBanner")) << "at once, not at the next frame";
    EXPECT_EQ(overlay->bannerPlacement, 0);
    AdsUtility::showBigBanner(BigBannerPosition::Left);
    EXPECT_TRUE(Active("TestAdBigBanner"));
    ads->ShowNative(0, {100, 100, 300, 200});
    EXPECT_TRUE(Active("TestAdNative"));
    AdsUtility::hideBanner();
    AdsUtility::hideBigBanner();
    ads->HideNative(0);
    for (const char* name : all) EXPECT_FALSE(Active(name)) << name;

    ads->ShowMessage(AdsUtility::NoVideoMessage);
    EXPECT_TRUE(Active("TestAdToast"));
    EXPECT_EQ(LabelOf("TestAdToast"), AdsUtility::NoVideoMessage);
    Frames(AdSimulator::kToastSeconds + 0.1f);
    EXPECT_FALSE(Active("TestAdToast"));
}

TEST_F(Overlay, TheInterstitialCanBeClosedAfterTwoSeconds) {
    AdsUtility::showAd(2);
    EXPECT_TRUE(Active("TestAdInterstitial"));
    EXPECT_FALSE(Active("TestAdInterstitialClose"));
    // Stops 0.2 s before the close control is due; the next 0.3 s end 0.1 s after it.
    Frames(AdSimulator::kInterstitialCloseAfter - 0.2f);
    EXPECT_FALSE(Active("TestAdInterstitialClose"));
    Frames(0.3f);
    ASSERT_TRUE(Active("TestAdInterstitialClose"));
    EXPECT_TRUE(events->Click(GameObject::Find("TestAdInterstitialClose")));
    EXPECT_FALSE(Active("TestAdInterstitial"));
}

TEST_F(Overlay, TheVideoCountsDownAndItsCloseControlGivesNoReward) {
    int completions = 0;
    AdsUtility::rewardedVideoCompleted().Subscribe([&] { ++completions; });
    AdsUtility::showRewardedVideo();
    ASSERT_TRUE(Active("TestAdVideo"));
    EXPECT_EQ(LabelOf("TestAdVideo", "TestAdCountdown"), "Reward in 5 s");
    Frames(2.5f);
    // About 2.5 of the 5 seconds are left, and the label shows 3, not 2.
    EXPECT_EQ(LabelOf("TestAdVideo", "TestAdCountdown"), "Reward in 3 s");
    EXPECT_TRUE(events->Click(GameObject::Find("TestAdClose")));
    EXPECT_FALSE(Active("TestAdVideo"));
    // Longer than the rest of the closed video, so a reward still pending would have arrived by
    // now.
    Frames(5);
    EXPECT_EQ(completions, 0);

    AdsUtility::showRewardedVideo();
    Frames(AdSimulator::kVideoSeconds + 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Active("TestAdVideo"));
}

TEST_F(Overlay, TheExitDialogsYesEndsTheRunAndNoClosesIt) {
    int quits = 0;
    Application::SetQuitHandler([&] { ++quits; });
    AdsUtility::showExitAd();
    ASSERT_TRUE(Active("ExitDialog"));
    EXPECT_TRUE(events->Click(GameObject::Find("ExitNo")));
    EXPECT_FALSE(Active("ExitDialog"));
    EXPECT_EQ(quits, 0);

    AdsUtility::showExitAd();
    EXPECT_TRUE(events->Click(GameObject::Find("ExitYes")));
    EXPECT_EQ(quits, 1);
}

TEST_F(Overlay, TheCanvasSurvivesSceneLoadsAndKeepsShowing) {
    AdsUtility::showBanner(1);
    // Loads both scenes in turn, so the canvas has to outlive two changes of the active scene;
    // belonging to the persistent scene is what keeps it.
    ASSERT_TRUE(rt.LoadSceneNow(1));
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_TRUE(Active("TestAdBanner"));
    EXPECT_EQ(GameObject::Find("AdSimulator")->scene(), &rt.persistentScene());
}

TEST_F(Overlay, TheLabelsSayWhetherTheAdsArePersonalised) {
    AdsUtility::initialize(false);
    AdsUtility::showBanner(0);
    EXPECT_EQ(LabelOf("TestAdBanner"), "Banner, placement 0 (non-personalised)");
    // The banner is already showing, and its label must change without another showBanner call.
    AdsUtility::initialize(true);
    EXPECT_EQ(LabelOf("TestAdBanner"), "Banner, placement 0 (personalised)");
}

}  // namespace
