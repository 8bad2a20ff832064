// The components that bring ads and analytics events with panels: delayed
// and on-disable interstitials and banners, the large banner, the level
// events with the level as the player counts it, the native ad, and the
// exit ad of the back key.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/BigBannerManager.h"
#include "game/menu/ExitAd.h"
#include "game/menu/GamePausedLog.h"
#include "game/menu/HideNative.h"
#include "game/menu/LevCompleteLog.h"
#include "game/menu/LevelFailLog.h"
#include "game/menu/LevelStartLog.h"
#include "game/menu/ShowAd.h"
#include "game/menu/ShowBanner.h"
#include "game/play/GameHandler.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SimulatedAds.h"

namespace {

// Puts one menu hook at a time on a panel, switches the panel on and off, and checks which ads the
// simulated service holds and which analytics events were recorded. Panel creates the hook on an
// inactive child of the canvas, so a test can set its fields before SetActive(true) lets it act.
// Delays then pass by running the runtime, and switching the panel off tests the clean-up or
// on-disable behaviour. Saved preferences and the time scale are global state, so the fixture
// resets them around the tests.
class AdHooks : public SimulatedAds {
protected:
    void SetUp() override {
        SimulatedAds::SetUp();
        // The hooks read the current level from the saved preferences, so a value left by another
        // test would change the event names.
        PlayerPrefs::DeleteAll();
        rt.GetOrAddSystem<InputSystem>();
        rt.BuildScene("panels", [this] {
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<Canvas>();
        });
    }
    void TearDown() override {
        // The timed tests slow time almost to a stop, and that static setting would outlive them.
        Time::timeScale(1);
        PlayerPrefs::DeleteAll();
        SimulatedAds::TearDown();
    }
    // An inactive panel carrying hook T.
    template <class T>
    T* Panel(const char* name) {
        GameObject* go = GameObject::Create(name, canvas->transform);
        go->AddComponent<RectTransform>();
        // Deactivated before the hook is added, so that the hook is not enabled while its fields
        // still have their defaults.
        go->SetActive(false);
        return go->AddComponent<T>();
    }

    Runtime rt;
    GameObject* canvas = nullptr;
    RecordingAnalytics analytics;
};

// One run of the timed test: the flags to set, when to switch the panel off, and how many
// interstitials must have been shown by the end.
struct TimedCase {
    const char* name;
    bool onEnable, onDisable;
    float disableAfter;  // real seconds after enabling
    int shown;
};

class TimedHook : public AdHooks, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedHook, AnInterstitialAfterItsRealTimeDelayOrAtDisable) {
    const TimedCase& c = GetParam();
    ShowAd* hook = Panel<ShowAd>("Panel");
    hook->sceneIndex = 2;
    // The cases switch off at 1 and 2.1 seconds, on either side of this delay.
    hook->delay = 2;
    hook->isOnEnable = c.onEnable;
    hook->isOnDisable = c.onDisable;
    // At this scale 2.1 real seconds are only 0.0021 scaled ones, so a hook that counted scaled
    // time would miss its delay.
    Time::timeScale(0.001f);  // a pause panel: the delay still runs
    hook->gameObject->SetActive(true);
    rt.RunSeconds(c.disableAfter);
    hook->gameObject->SetActive(false);
    // Runs well past the delay after switching off, so that a pending interstitial that was not
    // cancelled would appear and be counted. With both flags set and a switch-off at 1 second,
    // only the on-disable one may show.
    rt.RunSeconds(3);
    EXPECT_EQ(ads->interstitialsShown(), c.shown);
    // The hook's sceneIndex is the placement asked for, which can be checked only when something
    // was shown.
    if (c.shown) { EXPECT_EQ(ads->interstitial(), 2); }
}

INSTANTIATE_TEST_SUITE_P(
    ShowAd, TimedHook,
    ::testing::Values(TimedCase{"DisabledBeforeTheDelayShowsNothing", true, false, 1, 0},
                      TimedCase{"OnDisableShowsOneAsItGoes", true, true, 1, 1},
                      TimedCase{"AfterTheDelayOneShows", true, false, 2.1f, 1},
                      TimedCase{"NeitherFlagShowsNothing", false, false, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdHooks, ABannerHookShowsItsPlacementTheSameWay) {
    ShowBanner* hook = Panel<ShowBanner>("Menu");
    hook->sceneIndex = 3;
    hook->delay = 0.5f;
    hook->isOnEnable = true;
    hook->gameObject->SetActive(true);
    // Nothing may show at once: the half-second delay has not run yet.
    EXPECT_FALSE(ads->banner());
    rt.RunSeconds(0.6f);
    EXPECT_EQ(ads->banner(), 3);

    // Clears the first banner, so that the one seen below can only come from disabling the panel.
    AdsUtility::hideBanner();
    hook->isOnEnable = false;
    hook->isOnDisable = true;
    // No time is run afterwards: on disable the banner shows immediately, without the delay.
    hook->gameObject->SetActive(false);
    EXPECT_EQ(ads->banner(), 3);
}

TEST_F(AdHooks, ThePausePanelOnTheThirdLevel) {
    // The saved level counts from 0, so 2 is reported as level 3.
    PlayerPrefs::SetInt("CurrentLevel", 2);
    // Starts from placement 0 to make the change to placement 1 visible.
    AdsUtility::showBanner(0);
    GamePausedLog* hook = Panel<GamePausedLog>("GamePausedbg");
    hook->gameObject->SetActive(true);
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"UserPaused_3"}));
    EXPECT_EQ(hook->LevelNo, 3);
    EXPECT_EQ(ads->banner(), 1);
    ASSERT_TRUE(ads->bigBanner());
    EXPECT_LT(ads->bigBanner()->x, 1280.0f / 2) << "on the left";
    // Leaving the pause panel removes only the large banner; the ordinary one is not switched
    // back.
    hook->gameObject->SetActive(false);
    EXPECT_FALSE(ads->bigBanner());
    EXPECT_EQ(ads->banner(), 1) << "the banner stays";
}

TEST_F(AdHooks, TheLargeBannerShowsWhileItsHookIsEnabled) {
    BigBannerManager* hook = Panel<BigBannerManager>("Side");
    hook->position = BigBannerPosition::Right;
    hook->gameObject->SetActive(true);
    ASSERT_TRUE(ads->bigBanner());
    EXPECT_GT(ads->bigBanner()->x, 1280.0f / 2);
    // Disabling the component alone is enough, with the panel still active.
    hook->enabled(false);
    EXPECT_FALSE(ads->bigBanner());
}

TEST_F(AdHooks, TheStartPanelReportsTheLevelAsThePlayerCountsItAndPicksABackground) {
    LevelStartLog* hook = Panel<LevelStartLog>("ObjDialoguebg");
    auto* background = hook->gameObject->AddComponent<Image>();
    hook->targetImageBG = background;
    hook->sprites = {"sky", "dusk", "clouds"};
    hook->gameObject->SetActive(true);  // nothing saved yet: the first level
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"UserStarted_1"}));
    EXPECT_NE(std::find(hook->sprites.begin(), hook->sprites.end(), background->sprite), hook->sprites.end());

    // Every background comes up, over enough starts.
    std::vector<std::string> seen;
    // The background is picked anew each time the panel is enabled, hence the switching off and
    // on. If the three are equally likely, the chance that 60 picks miss one is about 1 in 10
    // billion.
    for (int i = 0; i < 60; ++i) {
        hook->gameObject->SetActive(false);
        PlayerPrefs::SetInt("CurrentLevel", 4);
        hook->gameObject->SetActive(true);
        if (std::find(seen.begin(), seen.end(), background->sprite) == seen.end()) seen.push_back(background->sprite);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(analytics.events().back(), "UserStarted_5");
}

// Chooses between the level-complete and the level-failed hook and gives the one event that hook
// must send.
struct ResultCase {
    const char* name;
    bool complete;
    const char* event;
};

class ResultPanel : public AdHooks, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultPanel, SwapsTheBannerReportsTheLevelAndShowsTheNativeAdInItsArea) {
    const ResultCase& c = GetParam();
    GameObject* controller = GameObject::Create("GameHandler");
    controller->SetActive(false);  // its start flow is not what is tested here
    GameHandler* gh = controller->AddComponent<GameHandler>();
    // Set by hand because the controller stays inactive. It carries the area that the native ad
    // has to fill.
    GameHandler::gh = gh;
    GameObject* area = GameObject::Create("NativeArea", canvas->transform);
    auto* rect = area->AddComponent<RectTransform>();
    rect->sizeDelta = {300, 400};
    gh->nativeAdObject = area;

    PlayerPrefs::SetInt("CurrentLevel", 0);
    AdsUtility::showBanner(0);
    // The two hooks are separate types, so both are cast to their common base to give the
    // conditional a single type.
    LevelResultLog* hook = c.complete ? static_cast<LevelResultLog*>(Panel<LevCompleteLog>("LevelCompbg"))
                                      : static_cast<LevelResultLog*>(Panel<LevelFailLog>("LevelFailedbg"));
    hook->gameObject->SetActive(true);
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{c.event}));
    EXPECT_EQ(ads->banner(), 1);
    ASSERT_EQ(ads->nativePlacement(), 0);
    // The expected rectangle is taken from the area's own screen bounds, so the test does not
    // depend on how the canvas scales 300 by 400.
    const Rect r = rect->ScreenBounds();
    EXPECT_EQ(ads->nativeRect(), (AdRect{r.x, r.y, r.width, r.height}));
    // The native ad belongs to the panel and must go when the panel does.
    hook->gameObject->SetActive(false);
    EXPECT_FALSE(ads->nativePlacement());
}

INSTANTIATE_TEST_SUITE_P(Hooks, ResultPanel,
                         ::testing::Values(ResultCase{"LevelComplete", true, "UserCompleted_1"},
                                           ResultCase{"LevelFailed", false, "UserFailed_1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdHooks, APanelWithHideNativeTakesTheNativeAdAway) {
    // Shown directly on the service, so that the HideNative panel is the only hook involved.
    ads->ShowNative(0, {0, 0, 10, 10});
    Panel<HideNative>("Settings")->gameObject->SetActive(true);
    EXPECT_FALSE(ads->nativePlacement());
}

TEST_F(AdHooks, TheBackKeyAsksForTheExitDialogAndItsInterstitial) {
    Panel<ExitAd>("Menu")->gameObject->SetActive(true);
    // Opening the menu must not ask for the dialog by itself.
    rt.RunFrames(2);
    EXPECT_FALSE(ads->exitDialog());
    Input::SimulateKeyDown(Key::Escape);
    // The press gets a frame of its own before the release; the three frames after it would expose
    // a dialog or ad requested more than once.
    rt.RunFrames(1);
    Input::SimulateKeyUp(Key::Escape);
    rt.RunFrames(3);
    EXPECT_TRUE(ads->exitDialog());
    EXPECT_EQ(ads->interstitialsShown(), 1) << "one press, one dialog and one ad";
    EXPECT_EQ(ads->interstitial(), 0);
}

}  // namespace
