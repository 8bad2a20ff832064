#pragma once
// What a pointer handler is told about one finger or the mouse. The event
// system keeps one per pointer for the whole press, so a handler may read it
// in OnPointerDown and again in OnDrag/OnPointerUp. Positions are screen
// pixels, origin top-left, y down.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

struct PointerEventData {
    int32_t pointerId = 0;        // 0: the mouse; touches from 1 (Input's fingerId)
    Vector2 position{0, 0};       // now
    Vector2 delta{0, 0};          // since the previous event of this pointer
    Vector2 pressPosition{0, 0};  // where the press began
    Ref<GameObject> pointerEnter;  // topmost raycast target under the pointer now; may be none
    Ref<GameObject> pointerPress;  // the object that took OnPointerDown (or the click); may be none
    Ref<GameObject> pointerDrag;   // the object receiving drag events; may be none
    Ref<GameObject> pressRaycast;  // the raycast target hit at the press
    bool dragging = false;        // the drag threshold was passed and OnBeginDrag sent
    bool eligibleForClick = false;  // a release over pointerPress will click
    // Drags start only after the pointer moved this many pixels from the press
    // (EventSystem::pixelDragThreshold). An IInitializePotentialDragHandler may
    // set it false to get OnDrag from the first move.
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    double pressTime = 0;         // Time::realtimeSinceStartup at the press
    bool used = false;            // a handler may mark the event consumed
    void Use() { used = true; }
};
