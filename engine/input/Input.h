#pragma once
// The frame's input: pointers and touches, mouse, keys with edges, the device
// accelerometer and the controller's stick. InputSystem rebuilds it at the
// start of every frame from the events queued since the last one, so a value
// read anywhere in a frame is the same, and a press is an edge that lasts
// exactly one frame.
//
// Screen positions are pixels with the origin at the top-left, y down (as SDL
// reports the mouse), the same space as RectTransform::GetWorldCorners.
//
// acceleration is the device accelerometer in g, in the device's natural
// (portrait) axes: x towards the right edge, y towards the top edge, z out of
// the screen. It reads the direction of gravity: lying flat face up (0, 0, -1),
// standing upright in portrait (0, -1, 0). The game is played in landscape with
// the top edge of the device on the left (landscape-left): screen-right is
// device -y, screen-up is device +x, so holding it upright reads (-1, 0, 0),
// dipping its top edge from flat makes x positive and dipping its right side
// makes y negative. Until a device reports, it reads that upright pose: a
// machine without a motion sensor rests there (the desktop's tilt keys tip
// and turn it from there, see SdlInputBackend.h).
//
// The mouse is finger 0: holding the left button makes a touch with fingerId 0.
// Real touches get fingerIds from 1. mousePosition and GetMouseButton(0) also
// follow the first real touch while one is down, as phones expect.
//
// Headless runs and tests drive everything with the Simulate* calls; like
// device events they take effect at the next InputSystem::BeginFrame.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

class Input {
public:
    // --- touches (the mouse included as finger 0) ---
    static int32_t touchCount() { return static_cast<int32_t>(touches_.size()); }
    // Out of range: a warning and a default touch (fingerId -1, phase Ended).
    static Touch GetTouch(int32_t index);
    static const std::vector<Touch>& touches() { return touches_; }

    // --- mouse ---
    static Vector2 mousePosition() { return mousePosition_; }  // pixels, top-left origin
    static Vector2 mouseScrollDelta() { return scrollDelta_; }  // wheel steps this frame, y up
    // 0 left (or a touch), 1 right, 2 middle.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);

    // --- keys ---
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // true in the one frame the key went down
    static bool GetKeyUp(Key key);    // true in the one frame the key went up
    static bool anyKey();
    static bool anyKeyDown();

    // --- device motion ---
    static Vector3 acceleration() { return acceleration_; }  // in g; see the top of this file
    static constexpr Vector3 kRestingAcceleration{-1, 0, 0};  // upright in landscape

    // --- axes ---
    // "ControllerX"/"ControllerY": the controller's left stick, -1..1, y up,
    // with a dead zone. "Horizontal"/"Vertical": arrows or W A S D (-1, 0, 1)
    // plus the stick, clamped to -1..1. Unknown names: a warning once, 0.
    static float GetAxisRaw(std::string_view axis);
    static Vector2 controllerStick() { return stick_; }  // dead zone applied
    static bool controllerConnected() { return controllerConnected_; }
    static constexpr float kStickDeadZone = 0.15f;

    // --- simulation (headless runs, tests, the scenario runner) ---
    static void SimulateTouchBegin(int32_t fingerId, Vector2 position);
    static void SimulateTouchMove(int32_t fingerId, Vector2 position);
    static void SimulateTouchEnd(int32_t fingerId, Vector2 position);
    static void SimulateTouchCancel(int32_t fingerId);
    static void SimulateMouseMove(Vector2 position);  // hover with no button
    static void SimulateKeyDown(Key key);
    static void SimulateKeyUp(Key key);
    static void SetAcceleration(Vector3 g);
    static void SetControllerStick(Vector2 stick);  // raw; the dead zone is applied on read
    static void SimulateScroll(Vector2 steps);

    // Queues a raw event for the next frame (device back ends use this).
    static void Enqueue(const InputEvent& event) { queue_.push_back(event); }
    // Forgets all state and queued events (a new runtime, a test).
    static void Reset();

private:
    friend class InputSystem;
    // Forgets the state but keeps events queued for the next frame.
    static void ResetState();
    static constexpr int kMouseButtons = 3;
    static constexpr int kKeys = static_cast<int>(Key::Count);

    static inline std::vector<InputEvent> queue_;
    static inline std::vector<Touch> touches_;
    static inline Vector2 mousePosition_{0, 0};
    static inline Vector2 scrollDelta_{0, 0};
    static inline bool mouse_[kMouseButtons] = {};
    static inline bool mousePrev_[kMouseButtons] = {};
    static inline bool keys_[kKeys] = {};
    static inline bool keysPrev_[kKeys] = {};
    static inline Vector3 acceleration_ = kRestingAcceleration;
    static inline Vector2 stickRaw_{0, 0};
    static inline Vector2 stick_{0, 0};
    static inline bool controllerConnected_ = false;
};
