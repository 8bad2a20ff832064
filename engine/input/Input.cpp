/*
 * Answers input queries from state held in static members and turns the simulation calls into
 * queued events. A simulated event does not change the readable state at once: it waits in the
 * queue until InputSystem::BeginFrame applies it. Down and up edges are not stored but computed,
 * by comparing the current key and button arrays with the copies taken a frame earlier.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Debug.h"

namespace {
// Guards the array lookups below: None, Count and values cast from outside the enum fail here
// first, so they read as not pressed.
bool ValidKey(Key key) { return key > Key::None && key < Key::Count; }
bool ValidButton(int32_t b) { return b >= 0 && b < 3; }

// Opposite directions held together cancel out: 1 - 1 = 0.
float Axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
}  // namespace

Touch Input::GetTouch(int32_t index) {
    if (index < 0 || index >= touchCount()) {
        Debug::LogWarning("Input::GetTouch(" + std::to_string(index) + "): only " + std::to_string(touchCount()) +
                          " touches this frame");
        return Touch{};
    }
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int32_t button) { return ValidButton(button) && mouse_[button]; }
bool Input::GetMouseButtonDown(int32_t button) { return ValidButton(button) && mouse_[button] && !mousePrev_[button]; }
bool Input::GetMouseButtonUp(int32_t button) { return ValidButton(button) && !mouse_[button] && mousePrev_[button]; }

bool Input::GetKey(Key key) { return ValidKey(key) && keys_[static_cast<int>(key)]; }
bool Input::GetKeyDown(Key key) {
    return ValidKey(key) && keys_[static_cast<int>(key)] && !keysPrev_[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) {
    return ValidKey(key) && !keys_[static_cast<int>(key)] && keysPrev_[static_cast<int>(key)];
}
bool Input::anyKey() { return std::any_of(std::begin(keys_), std::end(keys_), [](bool b) { return b; }); }
bool Input::anyKeyDown() {
    // Slot 0 is Key::None, which BeginFrame never sets, so the search starts at 1.
    for (int i = 1; i < kKeys; ++i)
        if (keys_[i] && !keysPrev_[i]) return true;
    return false;
}

float Input::GetAxisRaw(std::string_view axis) {
    if (axis == "ControllerX") return stick_.x;
    if (axis == "ControllerY") return stick_.y;
    // Keys and stick are added before the clamp: with stick_.x at 0.5, holding D gives 1.5, cut to
    // 1, while holding A gives -0.5.
    if (axis == "Horizontal")
        return Mathf::Clamp(Axis(GetKey(Key::LeftArrow) || GetKey(Key::A), GetKey(Key::RightArrow) || GetKey(Key::D)) +
                                stick_.x,
                            -1.0f, 1.0f);
    if (axis == "Vertical")
        return Mathf::Clamp(Axis(GetKey(Key::DownArrow) || GetKey(Key::S), GetKey(Key::UpArrow) || GetKey(Key::W)) +
                                stick_.y,
                            -1.0f, 1.0f);
    // The set lives as long as the program, and insert reports true only for a new name, so code
    // that polls a misspelt axis every frame logs one line. Reset does not clear it.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(axis)).second)
        Debug::LogWarning("Input::GetAxisRaw: unknown axis '" + std::string(axis) + "' reads 0");
    return 0;
}

void Input::SimulateTouchBegin(int32_t fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.pointerId = fingerId;
    e.position = position;
    Enqueue(e);
}

void Input::SimulateTouchMove(int32_t fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pointerId = fingerId;
    e.position = position;
    Enqueue(e);
}

void Input::SimulateTouchEnd(int32_t fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    e.pointerId = fingerId;
    e.position = position;
    Enqueue(e);
}

// Carries no position, so the canceled touch stays where it last was.
void Input::SimulateTouchCancel(int32_t fingerId) {
    InputEvent e;
    e.type = InputEvent::Type::PointerCancel;
    e.pointerId = fingerId;
    Enqueue(e);
}

// Takes effect only in a frame without touches, since BeginFrame ends by copying the primary
// touch's position over it.
void Input::SimulateMouseMove(Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseHover;
    e.position = position;
    Enqueue(e);
}

void Input::SimulateKeyDown(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    Enqueue(e);
}

void Input::SimulateKeyUp(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = key;
    Enqueue(e);
}

void Input::SetAcceleration(Vector3 g) {
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.vector = g;
    Enqueue(e);
}

void Input::SetControllerStick(Vector2 stick) {
    InputEvent e;
    e.type = InputEvent::Type::ControllerStick;
    e.vector = {stick.x, stick.y, 0};
    Enqueue(e);
}

void Input::SimulateScroll(Vector2 steps) {
    InputEvent e;
    e.type = InputEvent::Type::MouseScroll;
    e.vector = {steps.x, steps.y, 0};
    Enqueue(e);
}

void Input::Reset() {
    // Without this, events queued before the reset would be replayed by the next BeginFrame.
    queue_.clear();
    ResetState();
}

void Input::ResetState() {
    touches_.clear();
    mousePosition_ = {0, 0};
    scrollDelta_ = {0, 0};
    std::fill(std::begin(mouse_), std::end(mouse_), false);
    // The previous arrays are cleared with the current ones, or whatever was held would read as
    // just released.
    std::fill(std::begin(mousePrev_), std::end(mousePrev_), false);
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(keysPrev_), std::end(keysPrev_), false);
    acceleration_ = kRestingAcceleration;
    stickRaw_ = stick_ = {0, 0};
    controllerConnected_ = false;
}
