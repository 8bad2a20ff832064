// SDL events as the desktop and phone deliver them, turned into input state.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/DeviceTilt.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInputBackend.h"

namespace {

// Feeds hand-built SDL events into an SdlInputBackend and checks what game code then reads through
// Input. The fixture's helpers zero an event, fill in the fields its kind uses and pass it to
// HandleEvent; the expectations come after Frame has run the runtime, and with it the InputSystem,
// for one frame. The order within a test is therefore event, frame, expectation. The tests without
// the fixture check the pure conversions: key codes, tilt angles and controller accelerometer
// axes.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        rt.GetOrAddSystem<InputSystem>();
        // Finger positions arrive as fractions of the screen, so this size fixes the expected
        // pixels: 0.5 and 0.25 become 500 and 125.
        Screen::SetSize(1000, 500);
    }
    // The size is set through static calls and would otherwise carry over into later tests in the
    // same process.
    void TearDown() override { Screen::Reset(); }
    void Frame() { rt.RunFrames(1); }

    // Motion and button events are different members of the SDL_Event union, so the values must go
    // into the member that matches the type. For motion the button argument is ignored.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        backend.HandleEvent(e);
    }
    // Takes x and y as SDL reports them, from 0 to 1 across the window, not in pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        backend.HandleEvent(e);
    }
    // A non-zero repeat marks the event as keyboard auto-repeat of a key that is already down.
    void KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        backend.HandleEvent(e);
    }

    Runtime rt;
    SdlInputBackend backend;
};

TEST_F(SdlEvents, LeftMouseButtonIsFingerZero) {
    // With no button held, motion moves the pointer but makes no touch.
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Mouse(SDL_MOUSEMOTION, 35, 42);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(35, 42));
    // The ended touch is still listed in the frame that reports the release, so index 0 can be
    // read there.
    Mouse(SDL_MOUSEBUTTONUP, 35, 42);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlEvents, RightButtonIsAButtonNotAFinger) {
    // SDL numbers the right button 3, while Input counts from 0 for the left, so it has to come
    // out as 1.
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlEvents, FingersAreScaledToPixelsAndNumberedFromOne) {
    // SDL's finger ids are arbitrary, so they are renumbered in order of arrival. Numbering starts
    // at 1 because the left mouse button is finger 0.
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 125));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    // Two frames, since a lifted finger is still reported as Ended in the first one.
    Frame();
    Frame();
    // Finger 91 is still down with id 2, so the newcomer sits at index 1 but takes the freed id 1:
    // a touch's index and its fingerId are independent.
    Finger(SDL_FINGERDOWN, 55, 0.2f, 0.2f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "the freed id is reused";
}

TEST_F(SdlEvents, MouseEventsSynthesisedFromTouchAreIgnored) {
    // SDL marks mouse events it makes from touches with this id. Letting them through would count
    // one finger twice, as itself and as finger zero.
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEvents, KeysIgnoreRepeatsAndBackIsEscape) {
    KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // No key-up came in between, so the key stays held, but a repeat must not look like a new
    // press.
    KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK, 1);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST(SdlKeyTable, TranslatesTheGameKeys) {
    // Caps Lock stands for the keys the game does not use, which translate to None rather than to
    // a neighbouring key.
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_UP, Key::UpArrow},   {SDLK_LEFT, Key::LeftArrow},
        {SDLK_w, Key::W},           {SDLK_a, Key::A},          {SDLK_z, Key::Z},
        {SDLK_SPACE, Key::Space},   {SDLK_F11, Key::F11},      {SDLK_RETURN, Key::Return},
        {SDLK_3, Key::Alpha3},      {SDLK_CAPSLOCK, Key::None},
    };
    for (const auto& [sdl, key] : table) EXPECT_EQ(SdlInputBackend::TranslateKey(sdl), key) << KeyName(key);
    EXPECT_EQ(SdlInputBackend::TranslateControllerButton(SDL_CONTROLLER_BUTTON_B), Key::JoystickB);
}

// Compares with a tolerance because the tilts go through floating-point trigonometry, where a
// quarter turn need not give an exact zero.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The result is the direction of down in the device's own axes, one unit long. Upright it lies
// along -x; tipping 90 degrees towards the player moves it to +z, and turning 90 degrees clockwise
// moves it to -y.
TEST(DeviceTiltPose, TipsAndTurnsTheUprightLandscapeDevice) {
    struct Case {
        const char* pose;
        float toward, clockwise;
        Vector3 device;
    };
    const Case cases[] = {
        {"upright", 0, 0, {-1, 0, 0}},
        {"top edge all the way towards the player: face down", 90, 0, {0, 0, 1}},
        {"top edge all the way away: face up", -90, 0, {0, 0, -1}},
        {"a quarter turn clockwise: right side down", 0, 90, {0, -1, 0}},
        {"a quarter turn anticlockwise: left side down", 0, -90, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        ExpectNear(DeviceTilt(c.toward, c.clockwise), c.device);
    }
}

TEST_F(SdlEvents, TiltKeysTipAndTurnAnUprightDeviceAndLettingGoReturnsUpright) {
    const float t = SdlInputBackend::kTiltDegrees;
    struct Case {
        SDL_Keycode key;
        float toward, clockwise;
    };
    // One key at a time, each released before the next, so a tilt that outlived its key would show
    // up in the same row. Both the full tilt and the return to rest must be reached within one
    // frame.
    for (Case c : {Case{SDLK_i, -t, 0}, Case{SDLK_k, t, 0}, Case{SDLK_j, 0, -t}, Case{SDLK_l, 0, t}}) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        KeyEvent(SDL_KEYDOWN, c.key);
        Frame();
        ExpectNear(Input::acceleration(), DeviceTilt(c.toward, c.clockwise));
        KeyEvent(SDL_KEYUP, c.key);
        Frame();
        ExpectNear(Input::acceleration(), Input::kRestingAcceleration);
    }
    // Two keys on different axes add up to a tilt on both.
    KeyEvent(SDL_KEYDOWN, SDLK_k);
    KeyEvent(SDL_KEYDOWN, SDLK_l);
    Frame();
    ExpectNear(Input::acceleration(), DeviceTilt(t, t));
    EXPECT_TRUE(Input::GetKey(Key::L)) << "the key itself is still a key";
    // A combined tilt must still read as one g, not as the sum of two.
    EXPECT_NEAR(glm::length(Input::acceleration()), 1.0f, 1e-4f);
}

TEST_F(SdlEvents, TheControllerStickTiltsLikeTheKeysUntilARealSensorReports) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 16384;  // half right
    backend.HandleEvent(e);
    Frame();
    // The angle is in plain proportion to the stick: 16384 / 32767 is about half of kTiltDegrees,
    // with no dead zone subtracted.
    ExpectNear(Input::acceleration(), DeviceTilt(0, SdlInputBackend::kTiltDegrees * 16384 / 32767.0f));
    // About 9 percent of full travel, which must count as centred.
    e.caxis.value = 3000;  // inside the dead zone
    backend.HandleEvent(e);
    Frame();
    ExpectNear(Input::acceleration(), Input::kRestingAcceleration);

    SDL_Event sensor{};
    sensor.type = SDL_CONTROLLERSENSORUPDATE;
    sensor.csensor.sensor = SDL_SENSOR_ACCEL;
    sensor.csensor.data[1] = SDL_STANDARD_GRAVITY;  // lying flat, face up
    backend.HandleEvent(sensor);
    // Once a sensor has reported, its reading wins: the held key would otherwise turn the device
    // clockwise.
    KeyEvent(SDL_KEYDOWN, SDLK_l);
    Frame();
    ExpectNear(Input::acceleration(), {0, 0, -1});
}

// An accelerometer at rest reads +g on the axis pointing up, in metres per second squared, whereas
// the device vector points down in units of g. The rows each load one controller axis, so together
// they pin the mapping: device x is the controller's z, y is its x, and z is its y negated.
TEST(ControllerSensor, ReadsLikeAPhoneInLandscape) {
    const float G = SDL_STANDARD_GRAVITY;
    struct Case {
        const char* pose;
        float accel[3];
        Vector3 device;
    };
    const Case cases[] = {
        {"flat, face up", {0, G, 0}, {0, 0, -1}},
        {"right side down", {-G, 0, 0}, {0, -1, 0}},
        {"far edge down", {0, 0, G}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        ExpectNear(SdlInputBackend::ControllerAccelToDevice(c.accel), c.device);
    }
}

TEST_F(SdlEvents, ControllerStickIsUpPositive) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick axis is negative when pushed forward, so the sign is flipped. The result must be
    // 1, not the 1.00003 that 32768 / 32767 would give.
    e.caxis.value = -32768;  // pushed forward
    backend.HandleEvent(e);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("ControllerY"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("ControllerX"), 0.0f);
}

}  // namespace
