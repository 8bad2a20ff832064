/*
 * Holds a simulated device at chosen angles and checks what TiltInput makes of them. Build creates
 * the handler and the tilt component, Frame feeds one accelerometer reading to Input and runs one
 * frame, and the tests then read the results back through VirtualInputManager. The virtual axes
 * are static state, so tests that build more than once unload the scenes and clear the manager
 * before each pass. Calibration also travels through GameHandler, whose request flags the
 * component reads and resets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/DeviceTilt.h"
#include "game/controls/TiltInput.h"
#include "game/controls/VirtualInputManager.h"
#include "tests/support/FlightFixture.h"

using VIM = VirtualInputManager;
using Mapping = TiltInput::AxisMapping::MappingType;

namespace {
// The accelerometer reading that measures `degrees` in the given mode: the
// upright device turned clockwise, or its top edge tipped towards the player.
Vector3 Held(TiltInput::AxisOptions mode, float degrees) {
    if (mode == TiltInput::AxisOptions::ForwardAxis) return DeviceTilt(0, degrees);
    return DeviceTilt(degrees, 0);
}
}  // namespace

class TiltInputTest : public FlightFixture {
protected:
    void Build(TiltInput::AxisOptions mode, Mapping type = Mapping::NamedAxis, const char* axisName = "Mouse X") {
        gh = AddGameHandler();
        gh->CentralSmoothnessLimit = 10;
        GameObject* go = GameObject::Create("Tilt");
        // The object stays inactive while its fields are set, because activation is what registers
        // the mapped axis: mode, type and name must be in place by then.
        go->SetActive(false);
        tilt = go->AddComponent<TiltInput>();
        tilt->tiltAroundAxis = mode;
        tilt->mapping.type = type;
        tilt->mapping.axisName = axisName;
        go->SetActive(true);
    }
    // One frame with the device held so.
    void Frame(Vector3 acceleration) {
        Input::SetAcceleration(acceleration);
        runtime.RunFrames(1);
    }

    GameHandler* gh = nullptr;
    TiltInput* tilt = nullptr;
};

TEST_F(TiltInputTest, ForwardTiltDrivesThreeStateHorizontalAndTheMappedAxis) {
    struct Case {
        float degrees;
        float horizontal;
        float mapped;
    };
    Build(TiltInput::AxisOptions::ForwardAxis);
    // The mapped value is degrees / 25 clamped to -1..1, so 12 gives 0.48 and 40 gives 1.
    // Horizontal only takes -1, 0 or 1: 5 degrees lies inside the limit of 10 set in Build and
    // reads 0, while 12 lies outside it and reads 1.
    for (Case c : {Case{12, 1, 0.48f}, Case{-12, -1, -0.48f}, Case{5, 0, 0.2f}, Case{40, 1, 1}, Case{-90, -1, -1}}) {
        SCOPED_TRACE(c.degrees);
        Frame(Held(TiltInput::AxisOptions::ForwardAxis, c.degrees));
        EXPECT_EQ(VIM::GetAxis("Horizontal"), c.horizontal);
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), c.mapped, 1e-5f);
    }
}

TEST_F(TiltInputTest, AContinuousAxisNamedHorizontalWinsOverTheThreeStates) {
    Build(TiltInput::AxisOptions::ForwardAxis, Mapping::NamedAxis, "Horizontal");
    Frame(Held(TiltInput::AxisOptions::ForwardAxis, 12));
    // Both writes go to the same name here. The three-state value for 12 degrees would be 1, so
    // reading 0.48 shows that the continuous one lands last.
    EXPECT_NEAR(VIM::GetAxis("Horizontal"), 0.48f, 1e-5f);
}

TEST_F(TiltInputTest, SidewaysTiltLeavesHorizontalAlone) {
    Build(TiltInput::AxisOptions::SidewaysAxis);
    // 0.3 is none of the three states, so a write of -1, 0 or 1 would show.
    VIM::SetAxis("Horizontal", 0.3f);
    Frame(Held(TiltInput::AxisOptions::SidewaysAxis, -12));
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.3f);
    EXPECT_NEAR(VIM::GetAxis("Mouse X"), -0.48f, 1e-5f);
}

TEST_F(TiltInputTest, PointerMappingsScaleByTheScreenWidth) {
    struct Case {
        Mapping type;
        int axis;
    };
    for (Case c : {Case{Mapping::MousePositionX, 0}, Case{Mapping::MousePositionY, 1}, Case{Mapping::MousePositionZ, 2}}) {
        SCOPED_TRACE(c.axis);
        runtime.UnloadAllScenes();
        VIM::Clear();
        Build(TiltInput::AxisOptions::ForwardAxis, c.type);
        Frame(Held(TiltInput::AxisOptions::ForwardAxis, 5));
        // 5 degrees maps to 0.2, and 0.2 * 1920 = 384 pixels. The Y and Z coordinates use the
        // width as well.
        EXPECT_NEAR(VIM::MousePosition()[c.axis], 0.2f * 1920, 1e-2f);
        EXPECT_FALSE(VIM::AxisExists("Mouse X")) << "a pointer mapping registers no axis";
    }
}

TEST_F(TiltInputTest, CalibrationMakesThePresentAttitudeTheCentre) {
    struct Case {
        TiltInput::AxisOptions mode;
        // Pointers to members let one loop body check both modes, each with its own request flag
        // and stored angle.
        bool GameHandler::*request;
        float TiltInput::*stored;
    };
    for (Case c : {Case{TiltInput::AxisOptions::ForwardAxis, &GameHandler::CaliberatedForward,
                        &TiltInput::angleCaliberatedForward},
                   Case{TiltInput::AxisOptions::SidewaysAxis, &GameHandler::CaliberatedSideWays,
                        &TiltInput::angleCaliberatedSideWays}}) {
        runtime.UnloadAllScenes();
        VIM::Clear();
        Build(c.mode);
        tilt->centreAngleOffset = 3;
        gh->*c.request = true;
        Frame(Held(c.mode, 10));
        // The stored angle is -(10 + 3) = -13, so the sum 10 + 3 - 13 comes to 0.
        EXPECT_NEAR(tilt->*c.stored, -13, 1e-4f) << "it cancels the offset and the attitude together";
        EXPECT_FALSE(gh->*c.request) << "one request, one calibration";
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), 0.0f, 1e-5f) << "the calibrating frame already reads the centre";

        Frame(Held(c.mode, 10));
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), 0.0f, 1e-5f) << "the same attitude stays the centre";
        Frame(Held(c.mode, 20));
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), 0.4f, 1e-5f) << "10 degrees past the new centre";

        gh->*c.request = true;
        Frame(Held(c.mode, 20));
        // The new angle is -(20 + 3) = -23, taken from the raw attitude and the offset. The
        // earlier -13 plays no part in it.
        EXPECT_NEAR(tilt->*c.stored, -23, 1e-4f) << "calibrating again centres afresh, not on top";
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), 0.0f, 1e-5f);
    }
}

TEST_F(TiltInputTest, AMachineWithoutAMotionSensorReadsTheCentreInBothModes) {
    // Nothing has reported: the reading Input starts with.
    Input::Reset();
    for (TiltInput::AxisOptions mode : {TiltInput::AxisOptions::ForwardAxis, TiltInput::AxisOptions::SidewaysAxis}) {
        runtime.UnloadAllScenes();
        VIM::Clear();
        Build(mode);
        runtime.RunFrames(1);
        EXPECT_EQ(VIM::GetAxis("Mouse X"), 0.0f);
        EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.0f);
    }
}

TEST_F(TiltInputTest, WithoutAnAccelerometerNothingButTheMappedZeroIsWritten) {
    Build(TiltInput::AxisOptions::ForwardAxis);
    VIM::SetAxis("Horizontal", 0.3f);
    // A zero vector has no direction to measure. The request must survive such a frame, or the
    // calibration would be lost before the first real reading.
    gh->CaliberatedForward = true;
    Frame({0, 0, 0});
    EXPECT_EQ(VIM::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.3f);
    EXPECT_TRUE(gh->CaliberatedForward) << "the request waits for a real reading";
}

TEST_F(TiltInputTest, DisablingRemovesTheSteeringAxis) {
    Build(TiltInput::AxisOptions::ForwardAxis);
    ASSERT_TRUE(VIM::AxisExists("Mouse X"));
    tilt->enabled(false);
    EXPECT_FALSE(VIM::AxisExists("Mouse X"));
}
