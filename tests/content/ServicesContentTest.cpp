// The ad and analytics services in the shipped scenes: the consent dialog
// and the daily bonus of the menu played through, the video buttons bound to
// the scene's one rewarded-video helper, and the hooks of the gameplay panels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/menu/DailyBonus.h"
#include "game/play/GameHandler.h"
#include "game/play/RewardedVideoHelper.h"
#include "game/progress/MyGameConstants.h"
#include "game/services/AdSimulator.h"
#include "game/services/AdsUtility.h"
#include "game/services/LocalServices.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

// The ad services are in place for the whole life of a test's scenes: they go in before the test
// body loads one and come out after the last is unloaded.
class ServicesContent : public ContentFixture {
protected:
    // The simulator is kept because the tests read from it what the scene asked for: banners, a
    // video, the exit dialog, the consent given.
    ServicesContent() { ads = LocalServices::Install(AdFill::Fill, std::nullopt); }
    // The scenes go first, so components being torn down still find the services installed. The
    // base fixture's own destructor runs only after this body.
    ~ServicesContent() override {
        runtime.UnloadAllScenes();
        LocalServices::Uninstall();
    }

    // A missing object is recorded as a failure and returns false without reaching the event
    // system, but the test goes on. Callers wrap the click in ASSERT_TRUE where the following
    // steps depend on it.
    bool Click(const std::string& path) {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go && runtime.GetSystem<EventSystem>()->Click(go);
    }
    // The first binding of a button: the component and operation it calls.
    static std::string Calls(GameObject* button) {
        // A missing object, an object without a Button and a button without bindings all give the
        // same text, so a comparison fails with a readable message instead of a null access.
        if (!button || !button->GetComponent<Button>() || button->GetComponent<Button>()->onClick.empty())
            return "(nothing)";
        const ButtonBinding& b = button->GetComponent<Button>()->onClick[0];
        return b.component + "." + b.op;
    }
    // Counts over all the loaded scenes and all their roots instead of stopping at the first
    // match, since a duplicate is what the callers want to see.
    static int Helpers() {
        int n = 0;
        for (const auto& scene : Runtime::Current().loadedScenes())
            for (GameObject* root : scene->rootObjects())
                n += static_cast<int>(root->GetComponentsInChildren<RewardedVideoHelper>(true).size());
        return n;
    }

    std::shared_ptr<AdSimulator> ads;
};

// ConsentAccepted is left unset here, unlike in the other menu tests, and that is what brings up
// the dialog.
TEST_F(ServicesContent, TheFirstStartAsksForConsentThenOffersTheFirstDaysBonus) {
    ASSERT_TRUE(Load(kMenuScene));
    runtime.RunSeconds(5);  // the loading cover lifts
    ASSERT_TRUE(Find("ConsentDialog")->activeInHierarchy());
    EXPECT_FALSE(ads->banner()) << "no banner before the answer";
    EXPECT_FALSE(Find("dailyBonusUIObject")->activeInHierarchy()) << "nor the daily bonus";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // any ConsentScript operation gives 0, while "(nothing)" gives npos.
    for (const char* name : {"ConsentYes", "ConsentNo", "PrivacyPolicy", "Terms"})
        EXPECT_EQ(Calls(Find(name)).rfind("ConsentScript.", 0), 0u) << name;

    ASSERT_TRUE(Click("ConsentYes"));
    EXPECT_FALSE(Find("ConsentDialog")->activeInHierarchy());
    // The dialog closes within the click itself; the banner and the bonus panel are given two
    // frames to follow.
    runtime.RunFrames(2);
    EXPECT_EQ(ads->banner(), 0);
    EXPECT_TRUE(ads->consent());
    ASSERT_TRUE(Find("dailyBonusUIObject")->activeInHierarchy());

    // Seven days, each paying more, the first offered.
    auto* bonus = Find("DailyBonus")->GetComponent<Velkor::DailyBonus>();
    // Fatal on a mismatch, because the loop and the collecting below index the list directly.
    ASSERT_EQ(bonus->dailyBonuses.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const Velkor::Bonus& b = bonus->dailyBonuses[i];
        EXPECT_EQ(b.bonusButton->gameObject->name, "BonusCard" + std::to_string(i));
        EXPECT_EQ(Calls(b.bonusButton->gameObject), "DailyBonus.GiveBonus");
        EXPECT_EQ(b.bonusButton->interactable, i == 0);
        // Each day must pay strictly more than the one before. Day 0 has none before it, and its
        // unsigned i - 1 would wrap round to a huge index.
        if (i > 0) { EXPECT_GT(b.integer, bonus->dailyBonuses[i - 1].integer); }
    }
    ASSERT_TRUE(Click("BonusCard0"));
    // Equality with the first bonus also relies on the purse being empty at the start.
    EXPECT_EQ(MyGameConstants::GetCoins(), bonus->dailyBonuses[0].integer);
    EXPECT_FALSE(Find("dailyBonusUIObject")->activeInHierarchy());
}

// With the consent already stored, the bonus panel comes up without any click. Closing it must
// hide it and pay nothing.
TEST_F(ServicesContent, TheBonusPanelCanBeLeftWithoutCollecting) {
    PlayerPrefs::SetInt("ConsentAccepted", 1);
    ASSERT_TRUE(Load(kMenuScene));
    runtime.RunSeconds(5);
    ASSERT_TRUE(Find("dailyBonusUIObject")->activeInHierarchy());
    ASSERT_TRUE(Click("CloseBonus"));
    EXPECT_FALSE(Find("dailyBonusUIObject")->activeInHierarchy());
    EXPECT_EQ(MyGameConstants::GetCoins(), 0);
}

// The bindings are read straight after loading, as they are part of the scene; the clicks wait
// until the loading cover has lifted.
TEST_F(ServicesContent, TheMenusVideoButtonsShareItsOneHelper) {
    PlayerPrefs::SetInt("ConsentAccepted", 1);
    ASSERT_TRUE(Load(kMenuScene));
    EXPECT_EQ(Helpers(), 1) << "two helpers would each grant every video";
    EXPECT_EQ(Calls(Find("FreeCoins")), "RewardedVideoHelper.ShowRewardedVideoForCoins");
    EXPECT_EQ(Calls(Find("Canvas/LevelSelectorBg/ParentLevelBarMode1/BonusVideo")), "RewardedVideoHelper.ShowRewardedVideoForRewardedPercentage");
    EXPECT_EQ(Calls(Find("Privacy")), "ConsentScript.ChangeAnswer");
    runtime.RunSeconds(5);
    // Only preparation, so the result is not checked. Leaving the bonus uncollected keeps the
    // coins at 0, and the 200 below then comes from the video alone.
    Click("CloseBonus");

    ASSERT_TRUE(Click("FreeCoins"));
    ASSERT_TRUE(ads->video());
    // Runs a tenth of a second past the video's length so that its end, and with it the reward,
    // has been reached.
    runtime.RunSeconds(AdSimulator::kVideoSeconds + 0.1);
    EXPECT_EQ(MyGameConstants::GetCoins(), 200);
}

TEST_F(ServicesContent, TheBackKeyOnTheMenuAsksWhetherToLeave) {
    PlayerPrefs::SetInt("ConsentAccepted", 1);
    ASSERT_TRUE(Load(kMenuScene));
    runtime.RunSeconds(5);
    // The key is held for one frame so that the menu sees it go down, then released so that it
    // does not stay pressed in the shared input state.
    Input::SimulateKeyDown(Key::Escape);
    runtime.RunFrames(1);
    Input::SimulateKeyUp(Key::Escape);
    runtime.RunFrames(1);
    ASSERT_TRUE(ads->exitDialog());
    EXPECT_TRUE(Find("AdSimulator/ExitDialog")->activeInHierarchy());
    ASSERT_TRUE(Click("ExitNo"));
    EXPECT_FALSE(ads->exitDialog());
}

TEST_F(ServicesContent, TheGameplayPanelsCarryTheirHooksAndTheOffersTheirVideos) {
    // Must exist before the scene loads, because the start of the level is reported during
    // loading. The stored level counts from 0 and the reports from 1, so 2 becomes
    // "UserStarted_3".
    RecordingAnalytics analytics;
    PlayerPrefs::SetInt("CurrentLevel", 2);
    ASSERT_TRUE(Load(kGameplayScene));
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"UserStarted_3"}));
    EXPECT_EQ(Helpers(), 1);
    GameHandler* gh = GameHandler::gh.get();
    ASSERT_NE(gh, nullptr);
    ASSERT_NE(gh->nativeAdObject.get(), nullptr);
    GameObject* helper = Find("Ads");
    ASSERT_NE(helper, nullptr);
    EXPECT_FALSE(helper->transform->IsChildOf(gh->LevelFailedbg->transform)) << "it outlives the failure panel";

    EXPECT_EQ(Calls(Find("Canvas/LevelFailedbg/ReviveOffer/Revive")), "RewardedVideoHelper.ShowRewardedVideoForRevive");
    EXPECT_EQ(Calls(Find("Canvas/LevelCompbg/Panel/DoubleReward/Claim")), "RewardedVideoHelper.ShowRewardedVideoForDoubleReward");

    runtime.RunSeconds(4.5);
    Click("Canvas/ObjDialoguebg/Panel/OK");
    // From here the handler is called directly and no frame runs between a call and its checks:
    // the report and the ads have to be done by the time the call returns.
    gh->GamePaused();
    EXPECT_EQ(analytics.events().back(), "UserPaused_3");
    EXPECT_EQ(ads->banner(), 1);
    EXPECT_TRUE(ads->bigBanner());
    gh->Resume();
    EXPECT_FALSE(ads->bigBanner());
    // The report and the native ad are checked after both calls, so this does not tell which of
    // the two makes them.
    gh->LevelFailed();
    gh->FailTheLevel();
    EXPECT_EQ(analytics.events().back(), "UserFailed_3");
    EXPECT_EQ(ads->nativePlacement(), 0);
}

}  // namespace
