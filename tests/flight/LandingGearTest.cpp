/*
 * Places the aeroplane at chosen heights and vertical speeds and checks when the landing gear
 * changes state, what the altitude readout shows and how the legs move. LandingGear decides from
 * altitude and climb, and hands the state to GearAnimator as an integer; the animator then swings
 * the legs over many frames. The gear keeps its state until a change is due, so the order of the
 * flights matters.
 */
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flight/GearAnimator.h"
#include "game/flight/LandingGear.h"
#include "tests/support/FlightModelFixture.h"

class LandingGearTest : public FlightModelFixture {
protected:
    void SetUp() override {
        BuildPlane({0, 30, 0}, Quat::identity, {0, 0, 0}, [&] {
            GameHandler* gh = AddGameHandler();
            gh->AltitudeSlider = GameObject::Create("AltitudeSlider")->AddComponent<Slider>();
            // Wide enough for the altitudes used here, as a slider limits its value to its range.
            gh->AltitudeSlider->maxValue = 1000;
            gh->Altitude = GameObject::Create("AltitudeText")->AddComponent<Text>();
            animator = plane->AddComponent<GearAnimator>();
            leg = GameObject::Create("Leg", plane->transform);
            animator->m_Legs.push_back(leg->transform);
            gear = plane->AddComponent<LandingGear>();
        });
        pilot->throttle = -1;
    }
    // One frame flying at height y with vertical speed vy (empty space: the altitude is y).
    void FlyAt(float y, float vy) {
        // Position and velocity are set through the pilot's hook on every step, so drift from the
        // last step never reaches the check. The values are captured by copy because the hook
        // outlives this call.
        pilot->beforeMove = [=, this] {
            body->position({0, y, 0});
            body->velocity({0, vy, 0});
        };
        Steps(1);
    }

    GearAnimator* animator = nullptr;
    LandingGear* gear = nullptr;
    GameObject* leg = nullptr;
};

TEST_F(LandingGearTest, TheGearRisesOnlyClimbingAboveAndLowersOnlyDescendingBelow) {
    struct Step {
        float y, vy;
        GearState expected;
    };
    // 30 counts as low and 50 as high. Height and direction must both agree before the state
    // changes, so the same flight, such as descending at 50, gives Lowered before the climb and
    // Raised after it.
    const Step flight[] = {
        {30, 5, GearState::Lowered},   // climbing, still low
        {50, 0, GearState::Lowered},   // level above
        {50, -5, GearState::Lowered},  // descending above
        {50, 5, GearState::Raised},
        {30, 0, GearState::Raised},    // level below
        {30, 5, GearState::Raised},    // climbing below
        {50, -5, GearState::Raised},   // descending above
        {30, -5, GearState::Lowered},
    };
    EXPECT_EQ(gear->m_State, GearState::Lowered);
    int i = 0;
    for (const Step& s : flight) {
        SCOPED_TRACE(testing::Message() << "step " << i++ << " at " << s.y << " moving " << s.vy);
        FlyAt(s.y, s.vy);
        EXPECT_EQ(gear->m_State, s.expected);
        EXPECT_EQ(animator->GetInteger("GearState"), static_cast<int32_t>(s.expected));
    }
}

TEST_F(LandingGearTest, TheAltitudeReadoutShowsTheMeasuredAltitude) {
    // 123.25 has an exact binary form, so the text can be compared as a string.
    FlyAt(123.25f, 0);
    ASSERT_FLOAT_EQ(controller->Altitude(), 123.25f);
    EXPECT_FLOAT_EQ(GameHandler::gh->AltitudeSlider->value(), 123.25f);
    EXPECT_EQ(GameHandler::gh->Altitude->text, "123.25");
}

TEST_F(LandingGearTest, TheAnimationSwingsTheLegsUpAndHidesThemOnceRaised) {
    FlyAt(50, 5);
    ASSERT_EQ(gear->m_State, GearState::Raised);
    // The swing needs 90 degrees and this leaves time for 180. Flying level at 50 meets neither
    // condition, so the gear stays raised meanwhile.
    for (int i = 0; i < 100; ++i) FlyAt(50, 0);  // 2 s at 90 degrees per second
    EXPECT_LT(Quat::Angle(leg->transform->localRotation(), Quat::Euler(-90, 0, 0)), 0.01f);
    EXPECT_FALSE(leg->activeSelf());

    FlyAt(30, -5);
    ASSERT_EQ(gear->m_State, GearState::Lowered);
    // The hidden leg must be shown again as well as swung back, hence both checks after the wait.
    for (int i = 0; i < 100; ++i) FlyAt(30, 0);
    EXPECT_TRUE(leg->activeSelf());
    EXPECT_LT(Quat::Angle(leg->transform->localRotation(), Quat::identity), 0.01f);
}
