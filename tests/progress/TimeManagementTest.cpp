// The timekeeper: the launch step, the one instance that survives scene
// loads, and the time check that raises the daily bonus's due flag.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/Constants.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/TimeManagement.h"
#include "game/progress/WallClock.h"
#include "tests/support/LogCapture.h"

using Velkor::Constants;
using Velkor::DateTimeText;
using Velkor::TimeManagement;

namespace {
// Checks a timekeeper that measures the time since the last daily bonus collection and raises the
// due flag after a whole day. The fixture fixes the wall clock, clears the preferences and gives a
// Runtime two scenes, of which scene 0 creates a timekeeper; loading 1 and then 0 therefore plays
// a return to the menu. Stored preferences go in before the load, and the flag, the span and the
// one static instance are read after it. GetDailyBonusDontShowAgain gives 1 when the bonus is due
// and 0 after a collection, whatever its name suggests.
constexpr int64_t kHour = 3600 * DateTimeText::TicksPerSecond;

// Each load of scene 0 holds a timekeeper, as the menu does.
class Timekeeper : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        WallClock::Fix(*WallClock::ParseIso8601("2024-05-02T10:00:00"));
        rt.SetSceneLoader(
            [](int index, Scene&) {
                if (index == 0) GameObject::Create("TimeManagement")->AddComponent<TimeManagement>();
                return true;
            },
            2);
    }
    // The wall clock and the preferences are static and outlast the Runtime, so a fixed time or a
    // stored collection would carry over into the next test.
    void TearDown() override {
        WallClock::Release();
        PlayerPrefs::DeleteAll();
    }
    // A collection `hours` before the launch that follows.
    static void CollectedHoursAgo(double hours) {
        // Steps back, stores that moment as text, then steps forward by the same amount, so the
        // launch sees the clock where SetUp left it. With -5 the stored time lies five hours after
        // the launch.
        WallClock::AdvanceHours(-hours);
        Constants::SetDailyBonusLastTime(DateTimeText::Now());
        Constants::SetDailyBonusDontShowAgain(0);
        WallClock::AdvanceHours(hours);
    }

    Runtime rt;
};

TEST_F(Timekeeper, TheLaunchTimekeeperOpensTheMainMenuAndOutlivesEveryLoad) {
    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 2);
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ComingFromGameplay, -1), 0);
    TimeManagement* first = TimeManagement::instance.get();
    ASSERT_NE(first, nullptr);

    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 1);  // a level asked for the level selection
    ASSERT_TRUE(rt.LoadSceneNow(1));
    ASSERT_TRUE(rt.LoadSceneNow(0));
    rt.RunFrames(1);
    EXPECT_EQ(TimeManagement::instance.get(), first);
    int keepers = 0;
    // The survivor lives in the persistent scene and a copy arrives in a loaded one, so both have
    // to be searched for the count to mean anything.
    for (const auto& scene : rt.loadedScenes())
        for (GameObject* root : scene->rootObjects())
            if (root->GetComponent<TimeManagement>()) ++keepers;
    for (GameObject* root : rt.persistentScene().rootObjects())
        if (root->GetComponent<TimeManagement>()) ++keepers;
    EXPECT_EQ(keepers, 1) << "the later copy removed itself";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ComingFromGameplay, -1), 1) << "only the launch writes it";
}

TEST(TimeManagement, OnlyTheFirstTimekeeperOfTheRunWritesTheMainScreenAndStays) {
    PlayerPrefs::DeleteAll();
    Runtime runtime;
    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 2);
    Velkor::TimeManagement* first = nullptr;
    runtime.BuildScene("menu", [&] { first = GameObject::Create("TimeManagement")->AddComponent<Velkor::TimeManagement>(); });
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ComingFromGameplay, -1), 0);
    EXPECT_EQ(Velkor::TimeManagement::instance.get(), first);

    runtime.UnloadAllScenes();
    ASSERT_EQ(Velkor::TimeManagement::instance.get(), first) << "the timekeeper survives the menu's unloading";

    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 2);
    // A Ref reads as null once its object is destroyed, which is what the check after the frame
    // relies on; a raw pointer would dangle.
    Ref<Velkor::TimeManagement> copy;
    runtime.BuildScene("menu again", [&] { copy = GameObject::Create("TimeManagement")->AddComponent<Velkor::TimeManagement>(); });
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ComingFromGameplay, -1), 2);
    runtime.RunFrames(1);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(Velkor::TimeManagement::instance.get(), first);
    PlayerPrefs::DeleteAll();
}

TEST_F(Timekeeper, WholeDaysAreTheSpanTruncatedTowardZero) {
    struct Case {
        double hours;
        int64_t days;
    };
    // -47 h is -1.96 days, which gives -1 here where rounding down would give -2.
    const Case cases[] = {{0, 0}, {23.99, 0}, {24, 1}, {47.99, 1}, {48, 2}, {-1, 0}, {-24, -1}, {-47, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TimeManagement::WholeDays(static_cast<int64_t>(c.hours * kHour)), c.days) << c.hours << " h";
}

TEST_F(Timekeeper, TheCheckRaisesTheDueFlagOnceAWholeDayHasPassed) {
    struct Case {
        double hoursAgo;
        int32_t due;
    };
    // A negative span is a clock set back before the collection.
    const Case cases[] = {{23, 0}, {24, 1}, {47, 1}, {48, 1}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hoursAgo) + " h ago");
        PlayerPrefs::DeleteAll();
        CollectedHoursAgo(c.hoursAgo);
        ASSERT_TRUE(rt.LoadSceneNow(1));  // no timekeeper: each case is a launch
        // The instance persists through scene loads, so it is destroyed by hand, with a frame for
        // the removal to finish; otherwise the next load of scene 0 would count as a return and
        // leave the old span.
        Destroy(TimeManagement::instance.get());
        rt.RunFrames(1);
        ASSERT_TRUE(rt.LoadSceneNow(0));
        ASSERT_NE(TimeManagement::instance.get(), nullptr);
        EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), c.due);
        EXPECT_EQ(TimeManagement::instance->bonusTimeDifference, static_cast<int64_t>(c.hoursAgo * kHour));
    }
}

TEST_F(Timekeeper, AMenuLoadedLaterStillRaisesTheDueFlagButTheLaunchSpanStays) {
    CollectedHoursAgo(10);
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
    // 10 h at the launch plus 20 h makes 30 h, one whole day, so the next load of scene 0 raises
    // the flag while the span keeps the 10 h of the launch.
    WallClock::AdvanceHours(20);  // the run goes on past a whole day
    ASSERT_TRUE(rt.LoadSceneNow(1));
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(TimeManagement::instance->bonusTimeDifference, 10 * kHour);
}

TEST_F(Timekeeper, AnUnreadableStoredTimeStartsTheRowAgainAndSaysSo) {
    Constants::SetDailyBonusLastTime("yesterday");
    Constants::SetDailyBonusDontShowAgain(0);
    LogCapture log;
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_TRUE(log.WarningContains("yesterday"));
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::DailyBonusLastTime));
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
}

TEST_F(Timekeeper, ACollectedCycleWithoutAStoredTimeIsOfferedAgain) {
    // What the end of a cycle left behind before the cycle began again.
    Constants::SetDailyBonusDontShowAgain(0);
    // SetUp cleared the preferences, so no collection time is stored and the flag alone says that
    // the bonus was taken.
    Constants::SetDailyBonusNumber(6);
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
}

}  // namespace
