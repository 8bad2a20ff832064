/*
 * Works out a graphic's final colour and whether a pointer hits it, looking up through its
 * ancestors at each call. Raycast tests the graphic's own rectangle first and then the clip from
 * ScreenClip. No clip is stored, so a mask that is moved or disabled counts from the next call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject->GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= CanvasGroup::GroupAlpha(gameObject);
    return c;
}

std::optional<Rect> Graphic::ScreenClip() const {
    std::optional<Rect> clip;
    // Starts at the parent, so a mask on this object does not clip its own graphic. Nested masks
    // narrow the clip to their overlap.
    for (Transform* t = transform->parent(); t; t = t->parent()) {
        GameObject* go = t->gameObject;
        const RectMask2D* rm = go->GetComponent<RectMask2D>();
        const Mask* m = go->GetComponent<Mask>();
        bool masks = (rm && rm->enabled()) || (m && m->enabled());
        RectTransform* r = go->GetComponent<RectTransform>();
        if (!masks || !r) continue;
        Rect bounds = r->ScreenBounds();
        clip = clip ? Rect::Intersect(*clip, bounds) : bounds;
    }
    return clip;
}

bool Graphic::Raycast(Vector2 screen) const {
    RectTransform* r = rectTransform();
    if (!r || !r->ContainsScreenPoint(screen)) return false;
    std::optional<Rect> clip = ScreenClip();
    return !clip || clip->Contains(screen);
}
