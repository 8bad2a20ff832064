// The timekeeper's launch step: the first one of the run opens the menu on
// its main screen and survives scene loads; copies made by later menu loads
// leave the hand-over alone and remove themselves.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/TimeManagement.h"

namespace {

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
    Ref<Velkor::TimeManagement> copy;
    runtime.BuildScene("menu again", [&] { copy = GameObject::Create("TimeManagement")->AddComponent<Velkor::TimeManagement>(); });
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ComingFromGameplay, -1), 2);
    runtime.RunFrames(1);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(Velkor::TimeManagement::instance.get(), first);
    PlayerPrefs::DeleteAll();
}

}  // namespace
