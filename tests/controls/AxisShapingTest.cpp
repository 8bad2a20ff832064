// The player's stick sensitivity and pitch inversion act where the stick and
// the tilt steering write their axes: every axis a reader sees (the flight's
// "Horizontal"/"Vertical", the tutorial's "Mouse X"/"Mouse Y") is shaped the
// same, a change applies at the next write, and a pilot asking a source for
// the deflection of a value gets exactly that value back.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/DeviceTilt.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/AxisShaping.h"
#include "game/controls/Joystick.h"
#include "game/controls/TiltInput.h"
#include "game/controls/VirtualInputManager.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/FlightFixture.h"

using VIM = VirtualInputManager;

namespace {
constexpr Vector2 kKnob{360, 840};  // where the knob rests, engine screen pixels (y down)

class AxisShapingTest : public FlightFixture {
protected:
    AxisShapingTest() { PlayerPrefs::DeleteAll(); }
    ~AxisShapingTest() override { PlayerPrefs::DeleteAll(); }

    static void Settings(float sensitivity, bool invert) {
        PlayerPrefs::SetFloat(PrefKeys::StickSensitivity, sensitivity);
        PlayerPrefs::SetInt(PrefKeys::InvertPitch, invert ? 1 : 0);
    }

    // The shipped stick: one knob writing the flight's axes and the tutorial's.
    void BuildStick() {
        runtime.BuildScene("stick", [&] {
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* knob = GameObject::Create("Knob", canvas->transform);
            auto* rect = knob->AddComponent<RectTransform>();
            rect->anchoredPosition = {-600, -300};
            rect->sizeDelta = {100, 100};
            knob->AddComponent<Image>();
            knob->AddComponent<Joystick>();
            auto* tutorial = knob->AddComponent<Joystick>();
            tutorial->horizontalAxisName = "Mouse X";
            tutorial->verticalAxisName = "Mouse Y";
        });
        runtime.RunFrames(1);
    }
    // Pixels from the knob's rest, y up like the stick's own sense.
    void Hold(Vector2 up) {
        events->Press(kKnob, 1);
        events->Move(kKnob + Vector2(up.x, -up.y), 1);
    }

    TiltInput* AddTilt(TiltInput::AxisOptions mode, const char* axis, float fullTiltAngle) {
        GameObject* go = GameObject::Create(axis);
        go->SetActive(false);
        auto* tilt = go->AddComponent<TiltInput>();
        tilt->tiltAroundAxis = mode;
        tilt->fullTiltAngle = fullTiltAngle;
        tilt->mapping.axisName = axis;
        go->SetActive(true);
        return tilt;
    }
};

TEST_F(AxisShapingTest, TheStickWritesEveryAxisShapedTheSame) {
    struct Case {
        float sensitivity;
        bool invert;
        Vector2 pixels;  // of MovementRange 100, y up
        float roll, pitch;
    };
    const Case cases[] = {
        {1, false, {40, 30}, 0.4f, 0.3f},                                 // the default: the deflection itself
        {1, true, {40, 30}, 0.4f, -0.3f},                                 // pushing up reads as pulling back
        {2, false, {25, -64}, 0.5f, -0.8f},                               // square roots: small moves answer sharply
        {0.5f, true, {50, -40}, 0.25f, 0.16f},                            // squares: gently, and inverted
        {2, true, {250, 250}, 1.0f, -1.0f},                               // full stays full
        {0.5f, false, {-250, -250}, -1.0f, -1.0f},
    };
    BuildStick();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << (c.invert ? " inverted" : ""));
        Settings(c.sensitivity, c.invert);
        Hold(c.pixels);
        EXPECT_NEAR(VIM::GetAxis("Horizontal"), c.roll, 1e-6f);
        EXPECT_NEAR(VIM::GetAxis("Vertical"), c.pitch, 1e-6f);
        EXPECT_EQ(VIM::GetAxis("Mouse X"), VIM::GetAxis("Horizontal")) << "the tutorial sees what the flight sees";
        EXPECT_EQ(VIM::GetAxis("Mouse Y"), VIM::GetAxis("Vertical"));
        events->Release(kKnob, 1);
        EXPECT_EQ(VIM::GetAxis("Vertical"), 0.0f);
    }
}

TEST_F(AxisShapingTest, AChangeActsAtTheSticksNextWriteWhileItIsHeld) {
    BuildStick();
    Hold({0, 50});
    EXPECT_EQ(VIM::GetAxis("Vertical"), 0.5f);
    Settings(1, true);
    EXPECT_EQ(VIM::GetAxis("Vertical"), 0.5f) << "nothing rewrites an axis behind the finger";
    events->Move(kKnob + Vector2(0, -51), 1);
    EXPECT_EQ(VIM::GetAxis("Vertical"), -0.51f);
}

TEST_F(AxisShapingTest, TheTutorialsFullPullIsTheStickPushedUpWhenPitchIsInverted) {
    Settings(0.5f, true);
    BuildStick();
    Hold({0, -250});
    EXPECT_EQ(VIM::GetAxis("Mouse Y"), 1.0f);
    events->Release(kKnob, 1);
    Hold({0, 250});
    EXPECT_EQ(VIM::GetAxis("Mouse Y"), -1.0f) << "the tutorial's 'stick down' is met exactly";
}

TEST_F(AxisShapingTest, TiltIsShapedByItsAxisPitchBeingTheSidewaysTip) {
    AddGameHandler()->CentralSmoothnessLimit = 4;
    AddTilt(TiltInput::AxisOptions::ForwardAxis, "Mouse X", 25);
    AddTilt(TiltInput::AxisOptions::SidewaysAxis, "Mouse Y", -25);
    struct Case {
        float sensitivity;
        bool invert;
        float clockwise, toward;  // degrees
        float roll, pitch;
    };
    const Case cases[] = {
        {1, false, 10, 5, 0.4f, -0.2f},
        {1, true, 10, 5, 0.4f, 0.2f},
        {2, false, 6.25f, -6.25f, 0.5f, 0.5f},
        {0.5f, true, -12.5f, 12.5f, -0.25f, 0.25f},
        {2, true, 40, 40, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << (c.invert ? " inverted" : ""));
        Settings(c.sensitivity, c.invert);
        // One rotation at a time: a turned device measures its tip differently.
        Input::SetAcceleration(DeviceTilt(0, c.clockwise));
        runtime.RunFrames(1);
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), c.roll, 1e-5f);
        EXPECT_EQ(VIM::GetAxis("Horizontal"), c.clockwise > 4 ? 1.0f : -1.0f) << "the three states follow the angle";
        Input::SetAcceleration(DeviceTilt(c.toward, 0));
        runtime.RunFrames(1);
        EXPECT_NEAR(VIM::GetAxis("Mouse Y"), c.pitch, 1e-5f);
    }
}

TEST_F(AxisShapingTest, APilotAskingForAValueGetsItFromEitherSource) {
    AddGameHandler();
    TiltInput* turn = AddTilt(TiltInput::AxisOptions::ForwardAxis, "Mouse X", 25);
    TiltInput* tip = AddTilt(TiltInput::AxisOptions::SidewaysAxis, "Mouse Y", -25);
    turn->centreAngleOffset = 3;
    tip->angleCaliberatedSideWays = -7;
    for (float sensitivity : {0.5f, 1.0f, 1.7f, 2.0f})
        for (bool invert : {false, true})
            for (Vector2 want : {Vector2{0.3f, -0.6f}, Vector2{-0.9f, 0.05f}, Vector2{0, 0}}) {
                SCOPED_TRACE(testing::Message() << sensitivity << (invert ? " inverted " : " ") << want.x << ","
                                                << want.y);
                Settings(sensitivity, invert);
                const AxisShaping shaping = AxisShaping::FromSettings();
                const Vector2 d = Joystick::DeflectionFor(want);
                EXPECT_NEAR(shaping.Roll(d.x), want.x, 1e-5f);
                EXPECT_NEAR(shaping.Pitch(d.y), want.y, 1e-5f);

                Input::SetAcceleration(DeviceTilt(0, turn->MeasuredAngleFor(want.x)));
                runtime.RunFrames(1);
                EXPECT_NEAR(VIM::GetAxis("Mouse X"), want.x, 1e-4f);
                Input::SetAcceleration(DeviceTilt(tip->MeasuredAngleFor(want.y), 0));
                runtime.RunFrames(1);
                EXPECT_NEAR(VIM::GetAxis("Mouse Y"), want.y, 1e-4f);
            }
    // Past full stays past full, so whole pixels still land on exactly ±1.
    Settings(2, true);
    EXPECT_EQ(Joystick::DeflectionFor({1.25f, -1.25f}), Vector2(1.25f, 1.25f));
}

TEST_F(AxisShapingTest, DamagedSettingsShapeNothing) {
    PlayerPrefs::SetFloat(PrefKeys::StickSensitivity, 40.0f);
    PlayerPrefs::SetInt(PrefKeys::InvertPitch, 3);
    BuildStick();
    Hold({30, 20});
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.3f);
    EXPECT_EQ(VIM::GetAxis("Vertical"), 0.2f);
    EXPECT_TRUE(logged.empty()) << "the run's start reports them; the stick stays quiet";
}
}  // namespace
