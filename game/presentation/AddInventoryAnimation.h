#pragma once
// Flies one icon from a source image to a target image when its object is
// shown: a copy of `resource` appears over the source and, after 1 s, moves
// to the target over 2 s of game time, where it stays.
//
// Positions are screen pixels (top-left origin, y down), the space this
// engine's interface lays out in.

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

class Canvas;
class GameObject;
class Image;
class RectTransform;

class AddInventoryAnimation : public Behaviour {
public:
    Ref<Image> source;
    Ref<Image> target;
    Ref<GameObject> resource;   // the icon to copy
    Ref<Canvas> currentCanvas;  // the canvas of source, taken when enabled

    // Scratch space of every instance for the corners of a rectangle.
    static inline std::array<Vector3, 4> WorldCorners{};

    void OnEnable() override;

    // The box around the rectangle's four corners on screen.
    static Rect GetRectTransformBounds(RectTransform* transform);
    // The rectangle on screen: its size scaled by the world scale, placed at
    // its pivot's screen point.
    static Rect RectTransformToScreenSpace(RectTransform* rect);

    static constexpr float kFlightDelay = 1.0f;    // seconds of game time
    static constexpr float kFlightSeconds = 2.0f;  // seconds of game time
};
