#pragma once
// Something the renderer draws in a RectTransform and the event system can hit.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // false: pointers pass through to what is below
    // Multiplied into color while drawing, set by a Selectable's state
    // (pressed, disabled); not saved in scenes.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // color x tint x the alpha of the canvas groups above: what the renderer uses.
    Color drawColor() const;
    // The screen rectangle this graphic is clipped to by masks above it, or none.
    std::optional<Rect> ScreenClip() const;
    // Whether a pointer at this screen point hits the graphic (inside its
    // rectangle and its clip). raycastTarget and activity are checked by the caller.
    virtual bool Raycast(Vector2 screen) const;
};
