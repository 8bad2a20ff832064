// The landing levels flown by the game's own autopilot in the shipped scene:
// each ends in a touchdown under the crash speed that starts the completion
// and fails nothing; the guided landing freezes the world until the
// autopilot pulls the throttle lever back; and a land aeroplane on the
// seaplane's lake fails at the water instead of landing on it.

#include <gtest/gtest.h>

#include <string>

#include "app/pilot/FlightAutopilot.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/HitBlastScript.h"
#include "game/missions/LandingTriggerHandler.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "tests/content/ContentFixture.h"

namespace {

class LandingFlight : public ContentFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // What the flight looked like from OK to the level-complete dialog (or a failure).
    struct Flight {
        bool completed = false;
        bool failed = false;
        float touchdownSpeed = -1;   // m/s when the touchdown started the completion
        float slowestTimeScale = 1;  // the deepest freeze seen
        float powerAtTouchdown = 0;  // the engine power the flight model had then
        float approachPower = 0;     // and right after the approach trigger
    };

    Flight Fly(int levelNo, int planeNo, double seconds = 240) {
        Flight f;
        PlayerPrefs::SetInt("CurrentLevel", levelNo);
        PlayerPrefs::SetInt("CurrentPlane", planeNo);
        PlayerPrefs::SetInt("ControllerType", 1);  // the stick, chosen on an earlier flight
        if (!LoadAndPressOk()) {
            ADD_FAILURE() << "no flight to start\n" << Logged();
            return f;
        }
        GameHandler* gh = GameHandler::gh.get();
        GameObject* plane = gh->CurrentPlane();
        auto* body = plane->GetComponent<Rigidbody>();
        auto* flight = plane->GetComponent<AeroplaneController>();
        const float cruisePower = flight->m_MaxEnginePower;
        FlightAutopilot pilot;
        pilot.Engage();
        for (double t = 0; t < seconds; t += kFrame) {
            pilot.Drive(static_cast<float>(kFrame));
            runtime.RunFrames(1, kFrame);
            f.slowestTimeScale = std::min(f.slowestTimeScale, Time::timeScale());
            if (f.approachPower == 0 && flight->m_MaxEnginePower != cruisePower) f.approachPower = flight->m_MaxEnginePower;
            if (f.touchdownSpeed < 0 && gh->CompletionStarted()) {
                f.touchdownSpeed = Vec3::Magnitude(body->velocity());
                f.powerAtTouchdown = flight->m_MaxEnginePower;
            }
            if (gh->LevelFailedbg->activeInHierarchy()) f.failed = true;
            if (gh->LevelCompbg->activeInHierarchy()) {
                f.completed = true;
                break;
            }
            if (f.failed) break;
        }
        pilot.Disengage();
        Time::timeScale(1);
        return f;
    }
};

TEST_F(LandingFlight, EachLandingTouchesDownUnderTheCrashSpeedAndCompletes) {
    struct Case {
        int level, plane;
        const char* what;
    };
    // The guided landing is the first chapter's; the others are the second's.
    const Case cases[] = {{3, 0, "the guided landing on the airstrip"},
                          {8, 0, "the runway in the valley"},
                          {11, 1, "the seaplane on the lake"},
                          {16, 0, "the airstrip from the lake"},
                          {18, 1, "the seaplane by the lighthouse"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Flight f = Fly(c.level, c.plane);
        EXPECT_TRUE(f.completed);
        EXPECT_FALSE(f.failed);
        EXPECT_GE(f.touchdownSpeed, 0.0f) << "the touchdown zone started the completion";
        EXPECT_LT(f.touchdownSpeed, HitBlastScript::kCrashSpeed);
        runtime.UnloadAllScenes();
    }
}

TEST_F(LandingFlight, TheGuidedLandingWaitsFrozenUntilTheThrottleIsPulledBack) {
    const Flight f = Fly(3, 0);
    ASSERT_TRUE(f.completed);
    EXPECT_FLOAT_EQ(f.slowestTimeScale, LandingTriggerHandler::kFrozenTimeScale);
    ASSERT_GT(f.approachPower, 0.0f);
    EXPECT_LT(f.powerAtTouchdown, f.approachPower * 0.7f) << "the lever took the power back";
}

TEST_F(LandingFlight, ALandAeroplaneOnTheLakeFailsAtTheWater) {
    const Flight f = Fly(11, 0);
    EXPECT_TRUE(f.failed);
    EXPECT_FALSE(f.completed);
    EXPECT_LT(f.touchdownSpeed, 0.0f) << "no completion began";
    EXPECT_TRUE(GameHandler::gh->LevelFailedbg->transform->GetChild(1)->gameObject->activeSelf()) << "the revive offer";
}

}  // namespace
