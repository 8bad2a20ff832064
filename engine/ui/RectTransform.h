#pragma once
// The rectangle of a UI object, placed beside its Transform. The rectangle is
// laid out in its parent's rectangle (the nearest RectTransform up the chain;
// the Canvas' rectangle is the whole screen divided by the canvas scale).
//
// Local space is y up, in canvas units (reference-resolution pixels), with the
// origin at the pivot. The object's Transform contributes its localScale (x, y)
// and its rotation about z, applied about the pivot; its localPosition is not
// used (anchoredPosition places the object).
//
// Screen space is pixels with the origin at the top-left and y down, like SDL
// mouse coordinates and Input; the event system and the renderer both use it.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Rect.h"

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f, 0.5f};         // fractions of the parent rectangle, (0,0) bottom-left
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};             // fraction of this rectangle, (0,0) bottom-left
    Vector2 anchoredPosition{0, 0};        // pivot from the anchor reference point, canvas units, y up
    Vector2 sizeDelta{100, 100};           // size minus the anchors' span, canvas units

    // The rectangle in local space: x, y is the bottom-left relative to the pivot.
    Rect rect() const;
    // Screen pixels (top-left origin) of the corners, in the order bottom-left,
    // top-left, top-right, bottom-right of the rectangle as drawn.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The screen-axis-aligned bounds of the corners.
    Rect ScreenBounds() const;
    // Local (y up, canvas units, pivot origin) to screen pixels (y down).
    Affine2D LocalToScreen() const;
    // The local point under a screen point; false when the element has no area.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Screen pixel of a point given as a fraction of the rectangle ((0.5, 0.5): centre).
    Vector2 ScreenPoint(Vector2 normalized) const;
    // The pivot in screen pixels; the setter moves anchoredPosition so the pivot
    // lands on that pixel.
    Vector2 screenPosition() const { return LocalToScreen().Apply({0, 0}); }
    void screenPosition(Vector2 screen);
    // Screen pixels per canvas unit along x for this element (canvas scale
    // times the scales up the chain); the renderer sizes text with it.
    float screenScale() const;

    // Keeps the anchors and sets sizeDelta so the size along the axis is `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The nearest Canvas at or above this object, or null.
    Canvas* canvas() const;
    // The nearest RectTransform strictly above, or null.
    RectTransform* parentRect() const;

private:
    // Local-to-parent-local map and this rectangle, given the parent's rectangle.
    Affine2D LocalToParent(const Rect& parentRect, Rect& ownRect) const;
    // This element's map to screen space and its local rectangle.
    Affine2D Resolve(Rect& ownRect) const;
};
