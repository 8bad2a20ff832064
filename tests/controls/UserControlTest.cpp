/*
 * Drives a plane through the two user controls and checks the inputs that reach its controller.
 * BuildWith swaps the fixture's pilot for the control under test, the tests set axes and buttons
 * in VirtualInputManager, and Steps advances the simulation. The virtual inputs are shared static
 * state, so the test that builds several planes clears them between cases.
 */
#include <gtest/gtest.h>

#include "game/controls/AeroplaneUserControl2Axis.h"
#include "game/controls/AeroplaneUserControl4Axis.h"
#include "game/controls/VirtualInputManager.h"
#include "tests/support/FlightModelFixture.h"

using VIM = VirtualInputManager;

namespace {
constexpr float kDegToRad = 0.017453292f;
}

class UserControlTest : public FlightModelFixture {
protected:
    template <class Control>
    Control* BuildWith() {
        Control* control = nullptr;
        // The callback turns the pilot off and adds the control while the plane is being built, so
        // the inputs read later come from the control.
        BuildPlane({0, 100, 0}, Quat::identity, {0, 0, 0}, [&] {
            pilot->enabled(false);
            control = plane->AddComponent<Control>();
        });
        return control;
    }
};

TEST_F(UserControlTest, TwoAxisWithoutFire1ClimbsToFullThrottleEverMoreSlowly) {
    BuildWith<AeroplaneUserControl2Axis>();
    float previous = controller->Throttle(), lastRise = 1;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // The input is the gap between the throttle before the step and the target of 1. As the
        // gap closes, each rise is smaller than the last and full throttle is approached but not
        // reached.
        EXPECT_FLOAT_EQ(controller->ThrottleInput(), 1 - previous);
        const float rise = controller->Throttle() - previous;
        ASSERT_GT(rise, 0.0f);
        ASSERT_LT(rise, lastRise);
        lastRise = rise;
        previous = controller->Throttle();
    }
    EXPECT_LT(controller->Throttle(), 1.0f);
    EXPECT_GT(controller->Throttle(), 0.65f);
    EXPECT_FALSE(controller->AirBrakes());
}

TEST_F(UserControlTest, TwoAxisWithFire1HeldBrakesAndWindsTheThrottleDown) {
    BuildWith<AeroplaneUserControl2Axis>();
    Steps(100);
    const float before = controller->Throttle();
    VIM::SetButtonDown("Fire1");
    Steps(1);
    EXPECT_TRUE(controller->AirBrakes());
    // With Fire1 held the target is 0, so the input is the negated throttle from before the step.
    EXPECT_FLOAT_EQ(controller->ThrottleInput(), 0 - before);
    EXPECT_LT(controller->Throttle(), before);
}

TEST_F(UserControlTest, TheAxesAskForABankAndPitchAgainstThePresentAttitude) {
    struct Case {
        float horizontal, vertical;
        float roll, pitch;  // the inputs Move receives, clamped
    };
    // The plane starts level, so the input is the wanted angle in radians: 0.5 * 80 = 40 degrees,
    // about 0.70. A full axis asks for 80 degrees, about 1.40, which is clamped to 1.
    const Case cases[] = {
        {0.5f, -0.25f, 0.5f * 80 * kDegToRad, -0.25f * 80 * kDegToRad},
        {1, 1, 1, 1},
        {-1, -0.6f, -1, -0.6f * 80 * kDegToRad},
    };
    for (int fourAxis = 0; fourAxis < 2; ++fourAxis) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (fourAxis ? "4 axis " : "2 axis ") << c.horizontal << ", " << c.vertical);
            runtime.UnloadAllScenes();
            VIM::Clear();
            if (fourAxis) BuildWith<AeroplaneUserControl4Axis>();
            else BuildWith<AeroplaneUserControl2Axis>();
            VIM::SetAxis(fourAxis ? "Mouse X" : "Horizontal", c.horizontal);
            VIM::SetAxis(fourAxis ? "Mouse Y" : "Vertical", c.vertical);
            Steps(1);
            EXPECT_NEAR(controller->RollInput(), c.roll, 1e-6f);
            EXPECT_NEAR(controller->PitchInput(), c.pitch, 1e-6f);
        }
    }
}

TEST_F(UserControlTest, FourAxisPassesYawOnAndHoldsTheThrottleWithNothingOnVertical) {
    auto* control = BuildWith<AeroplaneUserControl4Axis>();
    VIM::SetAxis("Horizontal", -0.4f);
    VIM::SetAxis("Vertical", 1);
    Steps(50);
    EXPECT_NEAR(controller->Throttle(), 0.3f, 1e-4f);
    EXPECT_EQ(controller->YawInput(), -0.4f);
    EXPECT_EQ(control->m_Yaw, -0.4f);

    // The next read of Vertical makes a fresh axis at 0. A zero input must leave the throttle
    // exactly where it was, hence the comparison without a tolerance.
    VIM::UnRegisterVirtualAxis("Vertical");
    const float held = controller->Throttle();
    Steps(50);
    EXPECT_EQ(control->m_Throttle, 0.0f);
    EXPECT_EQ(controller->ThrottleInput(), 0.0f);
    EXPECT_EQ(controller->Throttle(), held);
}
