/*
 * Translates SDL events into InputEvents and queues them on Input, to be applied at the start of
 * the next frame. HandleEvent is the entry point; it returns true for the kinds of event it deals
 * with, even when it drops the particular one, and false for the rest. Between events it remembers
 * what translation needs: finger ids, the left button, the tilt keys, the last stick position and
 * the open controllers. Tilt keys and stick also feed a virtual accelerometer until a real one
 * reports.
 */
#include "engine/input/SdlInputBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/input/DeviceTilt.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace {
// Landscape-left: the device's top edge is on the player's left.
constexpr Vector3 kScreenRight{0, -1, 0};
constexpr Vector3 kScreenUp{1, 0, 0};

void Queue(InputEvent::Type type, int32_t pointerId, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.pointerId = pointerId;
    e.position = position;
    Input::Enqueue(e);
}

// Untranslated keys and buttons arrive as None and are dropped here, so callers need not check.
void QueueKey(Key key, bool down) {
    if (key == Key::None) return;
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    Input::Enqueue(e);
}

void QueueAcceleration(Vector3 g) {
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.vector = g;
    Input::Enqueue(e);
}

// The range of Sint16 is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1,
// hence the clamp.
float StickValue(Sint16 v) { return Mathf::Clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

// The map owns the open handles; an entry is closed either here or when its device is removed.
SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

Key SdlInputBackend::TranslateKey(SDL_Keycode key) {
    // Relies on letters running consecutively both in SDL's keycodes and in Key: SDLK_c lies 2
    // past SDLK_a and so gives Key::C. The digits and function keys work the same way, so a value
    // inserted within one of these runs in Key would shift the results.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

Key SdlInputBackend::TranslateControllerButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::JoystickA;
        case SDL_CONTROLLER_BUTTON_B: return Key::JoystickB;
        case SDL_CONTROLLER_BUTTON_X: return Key::JoystickX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::JoystickY;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::JoystickBack;
        case SDL_CONTROLLER_BUTTON_START: return Key::JoystickStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::JoystickLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::JoystickRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::JoystickDPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::JoystickDPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::JoystickDPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::JoystickDPadRight;
        default: return Key::None;
    }
}

// SDL reports the reaction to gravity (+Y for a controller lying flat, face
// up; X right; Z towards the player). The phone convention reads the gravity
// direction with z out of the screen, so the controller's face is the screen,
// its right is screen-right and its far edge is screen-up.
Vector3 SdlInputBackend::ControllerAccelToDevice(const float a[3]) {
    // Lying flat, the input is about (0, 9.8, 0), g is (0, -1, 0) and the result (0, 0, -1). With
    // the far edge pointing up and the face towards the player, the input is (0, 0, -9.8), g.z is
    // 1 and the result is (-1, 0, 0), the same as Input's resting pose.
    Vector3 g{-a[0] / SDL_STANDARD_GRAVITY, -a[1] / SDL_STANDARD_GRAVITY, -a[2] / SDL_STANDARD_GRAVITY};
    return kScreenRight * g.x + kScreenUp * (-g.z) + Vector3(0, 0, 1) * g.y;
}

// Maps SDL's finger ids to small numbers from 1, leaving 0 to the mouse. Only a finger going down
// allocates one; a motion or release of an unknown finger gets -1, which HandleEvent drops.
// Numbers are reused: with 1 and 3 held, the next finger gets 2.
int32_t SdlInputBackend::FingerId(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int32_t id = 1;  // the smallest id no finger holds
    auto taken = [&](int32_t candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

// Records the state of a tilt key and tells the caller whether a new virtual reading is due. The
// key has also been queued as an ordinary key by then.
bool SdlInputBackend::TiltKey(Key key, bool down) {
    switch (key) {
        case Key::I: tiltAway_ = down; return true;
        case Key::K: tiltToward_ = down; return true;
        case Key::J: turnLeft_ = down; return true;
        case Key::L: turnRight_ = down; return true;
        default: return false;
    }
}

void SdlInputBackend::QueueVirtualTilt() {
    // Real and virtual readings set the same acceleration, so a virtual one would overwrite what
    // the sensor reported.
    if (sensorSeen_) return;
    auto side = [](bool plus, bool minus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); };
    // A stick at rest is never quite centred.
    auto stick = [](float v) { return std::fabs(v) < Input::kStickDeadZone ? 0.0f : v; };
    // Pushing the stick up tips the top edge away, hence the minus. Keys and stick add up before
    // the clamp: tiltToward_ with stick_.y at 0.4 gives 1 - 0.4 = 0.6 of kTiltDegrees.
    const float toward = Mathf::Clamp(side(tiltToward_, tiltAway_) - stick(stick_.y), -1.0f, 1.0f);
    const float clockwise = Mathf::Clamp(side(turnRight_, turnLeft_) + stick(stick_.x), -1.0f, 1.0f);
    QueueAcceleration(DeviceTilt(toward * kTiltDegrees, clockwise * kTiltDegrees));
}

void SdlInputBackend::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenController(i);
}

void SdlInputBackend::OpenController(int index) {
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) {
        Debug::LogWarning(std::string("game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The index is only good for opening the device; removal events carry the instance id, so that
    // is the map's key.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // A device can arrive both through OpenControllers and through SDL's added event. SDL counts
    // how often a controller is opened, so closing the extra open leaves the stored handle valid.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    // SDL sends no sensor updates for a controller until its sensor is enabled.
    if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
    Debug::Log(std::string("game controller: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
    InputEvent e;
    e.type = InputEvent::Type::ControllerConnected;
    e.down = true;
    Input::Enqueue(e);
}

bool SdlInputBackend::HandleEvent(const SDL_Event& ev) {
    using T = InputEvent::Type;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return true;  // already seen as a finger
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // Mouse coordinates are multiplied by the scale to reach the pixel space that Input
            // uses.
            Vector2 p{ev.button.x * scaleX_, ev.button.y * scaleY_};
            if (ev.button.button == SDL_BUTTON_LEFT) {
                Queue(down ? T::PointerDown : T::PointerUp, 0, p);
                leftDown_ = down;
            } else {
                InputEvent e;
                e.type = T::MouseButton;
                // Side buttons and the like become -1 and are not queued.
                e.button = ev.button.button == SDL_BUTTON_RIGHT ? 1 : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                e.down = down;
                e.position = p;
                if (e.button > 0) Input::Enqueue(e);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vector2 p{ev.motion.x * scaleX_, ev.motion.y * scaleY_};
            // While the left button is held the motion must travel as pointer 0, or touch 0 would
            // stay where it was pressed.
            Queue(leftDown_ ? T::PointerMove : T::MouseHover, 0, p);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL marks a reversed wheel as flipped, and multiplying by -1 turns its steps back to
            // the usual direction.
            float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::SimulateScroll({sign * static_cast<float>(ev.wheel.x), sign * static_cast<float>(ev.wheel.y)});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Drops touches that SDL makes up from the mouse, since the mouse events already act
            // as finger 0.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives finger positions as fractions of the window, unlike the mouse's: 0.5 on a
            // surface 1280 wide is pixel 640.
            Vector2 p{ev.tfinger.x * static_cast<float>(Screen::width()),
                      ev.tfinger.y * static_cast<float>(Screen::height())};
            int32_t id = FingerId(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            Queue(ev.type == SDL_FINGERDOWN ? T::PointerDown : ev.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove,
                  id, p);
            // Frees the number for the next finger. If that one lands before the next frame,
            // BeginFrame sees a release and a down for the same id and defers the down.
            if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press and would only requeue a state already known.
            if (ev.key.repeat) return true;
            Key key = TranslateKey(ev.key.keysym.sym);
            bool down = ev.type == SDL_KEYDOWN;
            QueueKey(key, down);
            if (TiltKey(key, down)) QueueVirtualTilt();
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(ev.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (auto it = controllers_.find(ev.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Recentres the stick and queues a fresh reading, or the virtual tilt would stay where
            // the stick last put it.
            stick_ = {0, 0};
            QueueVirtualTilt();
            InputEvent e;
            e.type = T::ControllerConnected;
            // Still reads connected while another controller is open.
            e.down = !controllers_.empty();
            Input::Enqueue(e);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Each event carries a single axis, so stick_ holds the other one and the pair is sent
            // together. Other axes, such as the right stick, are ignored.
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = StickValue(ev.caxis.value);
            else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -StickValue(ev.caxis.value);  // SDL: down is +
            else return true;
            Input::SetControllerStick(stick_);
            QueueVirtualTilt();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            QueueKey(TranslateControllerButton(ev.cbutton.button), ev.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
            if (ev.csensor.sensor == SDL_SENSOR_ACCEL) {
                sensorSeen_ = true;
                QueueAcceleration(ControllerAccelToDevice(ev.csensor.data));
            }
            return true;
        case SDL_SENSORUPDATE: {
            // A phone's own accelerometer (opened by the app) reads the reaction
            // to gravity in the device axes; the convention is its opposite.
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(ev.sensor.which);
            if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
                sensorSeen_ = true;
                QueueAcceleration(Vector3(-ev.sensor.data[0], -ev.sensor.data[1], -ev.sensor.data[2]) /
                                  SDL_STANDARD_GRAVITY);
            }
            return true;
        }
        default: return false;
    }
}
