// Landing levels: the touchdown zone completes once, the ground probe sees
// the ground within its reach, the approach trigger hands the flight model
// its landing values, and the guided landing freezes the world until the
// throttle is pulled back, then shows the brake hint after touchdown.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/ui/Scrollbar.h"
#include "game/controls/AeroplaneUserControl2Axis.h"
#include "game/controls/VirtualInputManager.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/LandingTriggerHandler.h"
#include "game/missions/PlaneBody.h"
#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

using Touchdown = MissionScene;

// Covers a landing from the approach to the brake hint, on the fixture's scene with the aeroplane
// moved by Fly() or placed by hand. The touchdown tests count sounds and coins, and the probe
// tests set the aeroplane at chosen heights above a slab. The approach tests share a fixture that
// hangs a flight model, stick control and ground probe on the aeroplane and points a trigger at
// it. That trigger first writes its tuning into the flight model; in a tutorial it then slows
// time, waits for the throttle, and after the probe reports ground shows the brake hint for a
// while.
TEST_F(Touchdown, SeveralCollidersInTheZoneCompleteTheLandingOnceFiveSecondsLater) {
    kind.landing = true;
    kind.reward = 900;
    furnish = [&] {
        GameObject* wing = GameObject::Create("Wing", plane->transform);
        wing->tag = "Player";
        wing->transform->localPosition({2, 0, 0});
        wing->AddComponent<BoxCollider>();
        AddTouchdownZone(10);
    };
    Load();
    Fly({0, 0, 50}, 0.4);
    EXPECT_EQ(Plays(kTouchdownClip), 1);
    EXPECT_EQ(Plays(kFanfareClip), 1);
    Fly({0, 0, -50}, 0.4);  // out and in again
    Fly({0, 0, 50}, 0.4);
    EXPECT_EQ(Plays(kTouchdownClip), 1);
    EXPECT_EQ(Plays(kFanfareClip), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0) << "a landing pays after 5 s";
    // The touchdown comes about 0.2 s into the first flight, so roughly 1 s has passed by now; 4.5
    // s more make about 5.5 s, past the 5 s wait.
    RunReal(4.5);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 900);
    EXPECT_EQ(Plays(kLevelCompleteClip), 1);
}

TEST_F(Touchdown, AnUntaggedBodyCompletesNothing) {
    kind.landing = true;
    furnish = [&] { AddTouchdownZone(40); };
    Load();
    AddCrate(30, 40);
    // Half a second takes the crate from 30 to 50, right through the zone at 40.
    RunReal(0.5, kStep);
    EXPECT_EQ(Plays(kFanfareClip), 0);
}

// --- the ground probe ---

struct ProbeCase {
    const char* name;
    float height;  // of the aeroplane's origin above the ground, m
    bool withCollider;
    bool grounded;
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class GroundProbe : public MissionScene, public ::testing::WithParamInterface<ProbeCase> {};

// With a box 1 m high the reach is 0.5 + 0.1 = 0.6 m: an origin at 0.58 above the ground counts as
// grounded, one at 0.62 does not. The cases on both sides of 0.6 pin the margin down.
TEST_P(GroundProbe, ReachesHalfTheColliderHeightAndATenthBelowTheAeroplane) {
    const ProbeCase& c = GetParam();
    PlaneBody* probe = nullptr;
    furnish = [&] {
        GameObject* ground = GameObject::Create("Ground", levelObject->transform);
        ground->transform->position({0, -5, 0});
        ground->AddComponent<BoxCollider>()->size({50, 10, 50});  // its top at y 0
        // Kinematic, so that neither gravity nor contact with the ground shifts the aeroplane from
        // the height under test.
        plane->GetComponent<Rigidbody>()->isKinematic(true);
        // Without a collider of its own: a bare object at the aeroplane's origin.
        GameObject* carrier = c.withCollider ? plane : GameObject::Create("Probe", plane->transform);
        probe = carrier->AddComponent<PlaneBody>();
    };
    Load();
    // In spite of its name, distanceToGround holds half the height of the probe's own collider and
    // not a measured distance: it reads 0.5 whether the aeroplane rests or is 20 m up, and 0 on
    // the bare object.
    plane->transform->position({0, c.height, 0});
    // The aeroplane's own box (1 m) reaches 0.5 m below its origin.
    EXPECT_FLOAT_EQ(probe->distanceToGround, c.withCollider ? 0.5f : 0.0f);
    RunReal(0.1, kStep);
    EXPECT_EQ(probe->isGrounded, c.grounded);
}

INSTANTIATE_TEST_SUITE_P(Missions, GroundProbe,
                         ::testing::Values(ProbeCase{"Resting", 0.5f, true, true},
                                           ProbeCase{"WithinTheMargin", 0.58f, true, true},
                                           ProbeCase{"JustBeyond", 0.62f, true, false},
                                           ProbeCase{"Flying", 20.0f, true, false},
                                           ProbeCase{"NoColliderNeverProbes", 0.3f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the approach trigger ---

class Approach : public MissionScene {
protected:
    // An approach trigger at z = 10 for the flown aeroplane, which gets a
    // flight model, stick control and a ground probe; and the guided
    // landing's interface, hidden.
    void FurnishApproach(bool tutorial) {
        // Stored here and run later by Load(), after this function has returned, so `tutorial` is
        // captured by value; a reference to it would dangle.
        furnish = [this, tutorial] {
            flight = plane->AddComponent<AeroplaneController>();
            plane->AddComponent<AeroplaneUserControl2Axis>();
            probe = plane->AddComponent<PlaneBody>();
            GameObject* go = AddTrigger("Approach", 10, levelObject->transform, nullptr);
            trigger = go->AddComponent<LandingTriggerHandler>();
            trigger->isTutorial = tutorial;
            trigger->Player = plane;
            GameObject* bar = GameObject::Create("ThrottleSlider");
            throttle = bar->AddComponent<Scrollbar>();
            // Full throttle at the start, so the guided landing has something to wait for.
            throttle->value(1);
            // The trigger may name a child of the scroll bar, such as its handle.
            GameObject* handle = GameObject::Create("Handle", bar->transform);
            handle->SetActive(false);
            // The Scrollbar sits on the parent while the trigger is given the child. The handle is
            // what gets shown and hidden; the value still has to come from the bar above it.
            trigger->ThrottleSlider = handle;
            trigger->throttleSliderText = throttleText = Hidden("ThrottleText");
            trigger->BrakesButton = brakes = Hidden("BrakesButton");
            trigger->BgUi = background = Hidden("BgUi");
            trigger->brakeText = brakeText = Hidden("BrakeText");
        };
    }
    // The stick axes are set through static calls and can outlast the fixture. Clearing them here
    // keeps one test's full stick out of the next, even when an assertion ends the test early.
    ~Approach() override { VirtualInputManager::Clear(); }
    // Starts the object inactive, so finding it active later means the trigger switched it on.
    static GameObject* Hidden(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }

    AeroplaneController* flight = nullptr;
    PlaneBody* probe = nullptr;
    LandingTriggerHandler* trigger = nullptr;
    Scrollbar* throttle = nullptr;
    GameObject* throttleText = nullptr;
    GameObject* brakes = nullptr;
    GameObject* background = nullptr;
    GameObject* brakeText = nullptr;
};

TEST_F(Approach, WritesTheFourteenLandingValuesOnceIntoTheAeroplane) {
    FurnishApproach(false);
    Load();
    LandingTriggerHandler& t = *trigger;
    // The order here must match `written` below, entry by entry. The values run from 1 to 14, so
    // two fields swapped by the trigger would show up: Max_Engine_Power gets 1, Lift 2,
    // Drag_Increase_Factor 14.
    float* values[] = {&t.Max_Engine_Power, &t.Lift, &t.Zero_Lift_Speed, &t.Roll_Effect, &t.Pith_Effect,
                       &t.Yaw_Effect, &t.Banked_Turn_Effect, &t.Aerodynamic_Effect, &t.Auto_Turn_Pitch,
                       &t.Auto_Roll_Level, &t.Auto_Pitch_Level, &t.Air_Brakes_Effect, &t.Throttle_Change_Speed,
                       &t.Drag_Increase_Factor};
    for (std::size_t i = 0; i < std::size(values); ++i) *values[i] = 1.0f + static_cast<float>(i);
    Fly({0, 0, 50}, 0.3);
    ASSERT_TRUE(t.once);
    const AeroplaneController& f = *flight;
    const float written[] = {f.m_MaxEnginePower,  f.m_Lift,           f.m_ZeroLiftSpeed,      f.m_RollEffect,
                             f.m_PitchEffect,     f.m_YawEffect,      f.m_BankedTurnEffect,   f.m_AerodynamicEffect,
                             f.m_AutoTurnPitch,   f.m_AutoRollLevel,  f.m_AutoPitchLevel,     f.m_AirBrakesEffect,
                             f.m_ThrottleChangeSpeed, f.m_DragIncreaseFactor};
    for (std::size_t i = 0; i < std::size(written); ++i) EXPECT_EQ(written[i], 1.0f + static_cast<float>(i)) << i;

    // Once only: the aeroplane keeps what the first entry wrote.
    t.Max_Engine_Power = 99;
    Fly({0, 0, -50}, 0.3);
    Fly({0, 0, 50}, 0.3);
    EXPECT_EQ(flight->m_MaxEnginePower, 1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "no guided landing outside a tutorial";
    EXPECT_FALSE(background->activeSelf());
}

TEST_F(Approach, AHandlerForAnotherAeroplaneLetsTheFlownOnePass) {
    FurnishApproach(true);
    Load();
    GameObject* other = gh->Planes[1].get();
    // 33 is neither the trigger's 5 nor a value taken from it, so a write to the wrong aeroplane
    // can be told apart.
    other->AddComponent<AeroplaneController>()->m_MaxEnginePower = 33;
    trigger->Player = other;
    trigger->Max_Engine_Power = 5;
    // Read before the flight, because the check is that the value stays as it was, whatever the
    // model's own tuning is.
    const float own = flight->m_MaxEnginePower;
    Fly({0, 0, 50}, 0.3);
    EXPECT_FALSE(trigger->once);
    EXPECT_EQ(flight->m_MaxEnginePower, own);
    EXPECT_EQ(other->GetComponent<AeroplaneController>()->m_MaxEnginePower, 33.0f);
    // Longer than the 1.5 s after which a guided landing would slow the world.
    RunReal(2, kStep);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "no guided landing for another aeroplane";
}

TEST_F(Approach, LandingValuesLeftAtZeroSwitchThrustLiftAndControlsOff) {
    FurnishApproach(false);
    Load();
    // Full stick and a flight model with its own tuning: the attitude changes.
    VirtualInputManager::SetAxis("Horizontal", 1);
    VirtualInputManager::SetAxis("Vertical", 1);
    body->velocity({0, 0, 20});
    RunReal(0.2, kStep);
    EXPECT_GT(Vec3::Magnitude(body->angularVelocity()), 0.01f) << "the controls act before the trigger";

    body->angularVelocity({0, 0, 0});
    body->rotation(Quat::identity);
    Fly({0, 0, 50}, 0.3);
    ASSERT_TRUE(trigger->once);
    // Until the trigger fired, the stick could still turn the aeroplane. Clearing the spin and
    // attitude again leaves just what the flight model does with the landing values.
    body->angularVelocity({0, 0, 0});
    body->rotation(Quat::identity);
    const Vector3 velocity{0, 0, 20};
    Fly(velocity, 1);
    EXPECT_LT(Vec3::Distance(body->velocity(), velocity), 1e-3f) << "no thrust, no lift, no drag growth";
    EXPECT_LT(Vec3::Magnitude(body->angularVelocity()), 1e-4f) << "no control torque";
    EXPECT_LT(Quat::Angle(plane->transform->rotation(), Quat::identity), 1e-3f);
}

TEST_F(Approach, TheGuidedLandingFreezesTheWorldUntilTheThrottleIsBackThenHintsTheBrakesAfterTouchdown) {
    FurnishApproach(true);
    Load();
    body->velocity({0, 0, 20});
    // Advances one step at a time, so the moment of the trigger is known to within 0.02 s for the
    // timing below. At 20 m/s the trigger at 10 is about 25 steps away; the cap of 50 ends the
    // loop if it does not fire.
    for (int frame = 0; frame < 50 && !trigger->once; ++frame) RunReal(kStep, kStep);
    ASSERT_TRUE(trigger->once);
    body->isKinematic(true);  // from here on the test needs the aeroplane's place, not its flight

    RunReal(1.4, kStep);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(background->activeSelf());
    // 1.4 s was too early and 1.55 s is late enough, which brackets the 1.5 s delay.
    RunReal(0.15, kStep);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f) << "1.5 s of game time after the trigger";
    EXPECT_TRUE(background->activeSelf());
    EXPECT_TRUE(trigger->ThrottleSlider->activeSelf());
    EXPECT_TRUE(throttleText->activeSelf());

    // 0.05 itself does not yet count as pulled back and 0.04 does, so the limit is exclusive at
    // 0.05.
    for (float value : {0.5f, 0.05f}) {
        throttle->value(value);
        RunReal(2);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f) << "the scroll bar at " << value;
    }
    throttle->value(0.04f);
    // At this time scale 0.05 real seconds are 0.000005 s of game time, so the release cannot hang
    // on a wait in game time.
    RunReal(0.05);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(background->activeSelf());
    EXPECT_FALSE(trigger->ThrottleSlider->activeSelf());
    EXPECT_FALSE(throttleText->activeSelf());

    RunReal(1, kStep);
    EXPECT_FALSE(brakes->activeSelf()) << "still in the air";
    GameObject* runway = GameObject::Create("Runway");
    // The kinematic aeroplane stays where it is and the ground is brought to it: a slab 1 m thick
    // with its centre 1 m below the origin has its top at 0.5 m, inside the probe's reach of 0.6
    // m.
    runway->transform->position(plane->transform->position() - Vector3(0, 1, 0));
    runway->AddComponent<BoxCollider>()->size({20, 1, 20});  // its top 0.5 m below the origin
    RunReal(0.1, kStep);
    ASSERT_TRUE(probe->isGrounded);
    EXPECT_TRUE(brakes->activeSelf());
    EXPECT_TRUE(brakeText->activeSelf());
    EXPECT_TRUE(background->activeSelf());
    // Together with the 0.1 s above this makes 2.4 s, just short of the 2.5 s; the next 0.3 s go
    // past it.
    RunReal(2.3, kStep);
    EXPECT_TRUE(brakes->activeSelf());
    RunReal(0.3, kStep);
    EXPECT_FALSE(brakes->activeSelf()) << "2.5 s of game time";
    EXPECT_FALSE(brakeText->activeSelf());
    EXPECT_FALSE(background->activeSelf());
}

}  // namespace
}  // namespace play_test
