// Every level of the gameplay scene can be flown to its end: a careful
// test pilot starts it as a player would (waits out the loading cover,
// presses OK), then steers through its rings, gates or balloons in order.
// A level whose course turns too sharply, climbs too steeply, runs into the
// ground or starts the aeroplane too low fails here.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/RingPilot.h"

namespace {

class LevelFlight : public ContentFixture {
protected:
    // Loads the gameplay scene on that level and aeroplane and presses OK once the cover is gone.
    GameHandler* Start(int level, int plane) {
        PlayerPrefs::SetInt("CurrentLevel", level);
        PlayerPrefs::SetInt("CurrentPlane", plane);
        PlayerPrefs::SetInt("ControllerType", 1);  // the stick, chosen on an earlier flight
        if (!LoadAndPressOk()) return nullptr;
        runtime.RunFrames(1, kStep);
        return GameHandler::gh.get();
    }

    RingPilot* Engage(GameHandler& gh) {
        LevelHandler* level = gh.CurrentLevel();
        GameObject* pilotObject = GameObject::Create("TestPilot");
        auto* pilot = pilotObject->AddComponent<RingPilot>();
        pilot->plane = gh.CurrentPlane();
        for (Transform* t : level->RingsParent->transform->children()) pilot->targets.push_back(t->gameObject);
        if (level->isRaceLevel) pilot->targets.push_back(Find(gh.RaceObject->Path() + "/FinishGate"));
        return pilot;
    }

    // Flies until the level-complete dialog shows or `seconds` of game time pass.
    bool FlyUntilComplete(GameHandler& gh, double seconds) {
        GameObject* dialog = gh.LevelCompbg.get();
        for (double t = 0; t < seconds; t += kStep) {
            runtime.RunFrames(1, kStep);
            if (dialog && dialog->activeInHierarchy()) return true;
        }
        return false;
    }
};

TEST_F(LevelFlight, EveryLevelCanBeFlownToItsEnd) {
    struct Case {
        int level, plane;
        double seconds;  // game time allowed from OK to the completion dialog
    };
    const Case cases[] = {
        // The ring, race and balloon levels of both chapters.
        {1, 0, 60}, {2, 0, 60}, {4, 0, 70}, {5, 0, 70}, {6, 0, 80}, {7, 0, 110}, {9, 0, 70}, {13, 0, 110},
        {14, 0, 95},
        // Each of the other aeroplanes on a level that suits it.
        {2, 3, 70}, {5, 4, 70}, {4, 2, 80}, {9, 1, 70}, {6, 2, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", aeroplane " + std::to_string(c.plane));
        logged.clear();
        GameHandler* gh = Start(c.level, c.plane);
        ASSERT_NE(gh, nullptr) << Logged();
        LevelHandler* level = gh->CurrentLevel();
        ASSERT_NE(level, nullptr);
        RingPilot* pilot = Engage(*gh);

        EXPECT_TRUE(FlyUntilComplete(*gh, c.seconds)) << "the level did not complete";
        EXPECT_EQ(pilot->missed, 0);
        // Every ring, balloon or race gate was taken on the way.
        EXPECT_EQ(gh->RingCounter, level->TotalRings);
        Time::timeScale(1);
    }
}

}  // namespace
