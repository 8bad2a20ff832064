// What the levels of the second chapter add to the shipped gameplay scene:
// each race shows its own course when the flight starts and no other race's,
// and each timed level starts the clock on its own countdown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "tests/content/ContentFixture.h"

namespace {

class LevelSet : public ContentFixture {
protected:
    // The gameplay scene on `level`, the stick chosen before, OK pressed and one frame run.
    GameHandler* Start(int level) {
        PlayerPrefs::SetInt("CurrentLevel", level);
        PlayerPrefs::SetInt("ControllerType", 1);
        if (!LoadAndPressOk()) return nullptr;
        runtime.RunFrames(1, kStep);
        return GameHandler::gh.get();
    }
};

TEST_F(LevelSet, EachRaceShowsItsOwnCourseWhenTheFlightStarts) {
    std::vector<int> races;
    {
        GameHandler* gh = Start(0);
        ASSERT_NE(gh, nullptr) << Logged();
        for (std::size_t i = 0; i < gh->Levels.size(); ++i)
            if (gh->Levels[i]->GetComponent<LevelHandler>()->isRaceLevel) races.push_back(static_cast<int>(i));
        runtime.UnloadAllScenes();
    }
    ASSERT_EQ(races.size(), 3u);
    for (int race : races) {
        SCOPED_TRACE("level " + std::to_string(race));
        GameHandler* gh = Start(race);
        ASSERT_NE(gh, nullptr) << Logged();
        LevelHandler* level = gh->CurrentLevel();
        EXPECT_EQ(gh->RaceObject.get(), level->RaceCourse.get()) << "the controller flies the level's own course";
        EXPECT_TRUE(level->RaceCourse->activeInHierarchy());
        for (int other : races) {
            if (other == race) continue;
            EXPECT_FALSE(gh->Levels[static_cast<std::size_t>(other)]->GetComponent<LevelHandler>()->RaceCourse->activeSelf());
        }
        runtime.UnloadAllScenes();
    }
}

TEST_F(LevelSet, EachTimedLevelStartsTheClockOnItsOwnCountdown) {
    const struct {
        int level;
        const char* shown;  // the clock on the first frame of the flight
    } cases[] = {{7, "01:40"}, {14, "01:25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameHandler* gh = Start(c.level);
        ASSERT_NE(gh, nullptr) << Logged();
        ASSERT_TRUE(gh->CurrentLevel()->isTimerBaloonLevel);
        ASSERT_TRUE(gh->TimerBG->activeInHierarchy());
        GameObject* clock = Find(gh->TimerBG->Path() + "/TimerText");
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->GetComponent<Text>()->text, c.shown);
        runtime.UnloadAllScenes();
    }
}

}  // namespace
