/*
 * Copies an icon onto the source image's canvas and tweens the copy to the target image. OnEnable
 * works out both end points once, as the centres of two screen rectangles, so a later move of
 * either image does not bend the flight. The two helpers reach their rectangles differently: one
 * boxes the four corners, the other works from size, scale and pivot.
 */
#include "game/presentation/AddInventoryAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene_io/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Taking the minimum and maximum also covers a rotated rectangle: corners (10,0), (20,10), (10,20)
// and (0,10) give the box from (0,0) to (20,20). The shared WorldCorners are overwritten by the
// next call.
Rect AddInventoryAnimation::GetRectTransformBounds(RectTransform* transform) {
    if (!transform) return {};
    const auto corners = transform->GetWorldCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) WorldCorners[i] = Vector3(corners[i], 0);
    Vector2 lo(WorldCorners[0]), hi(WorldCorners[0]);
    for (std::size_t i = 1; i < WorldCorners.size(); ++i) {
        lo = glm::min(lo, Vector2(WorldCorners[i]));
        hi = glm::max(hi, Vector2(WorldCorners[i]));
    }
    return Rect::MinMax(lo, hi);
}

Rect AddInventoryAnimation::RectTransformToScreenSpace(RectTransform* rect) {
    if (!rect) return {};
    // screenScale is the canvas scale times the scales up the chain: pixels per canvas unit.
    const Vector2 size = rect->rect().size() * rect->screenScale();
    const Vector2 at = rect->screenPosition();
    // The pivot's y counts from the bottom while screen y runs down, hence 1 - pivot.y. A 200 by
    // 100 pixel rectangle with pivot (0.5, 1) at (400, 300) starts at (300, 300).
    return {at.x - size.x * rect->pivot.x, at.y - size.y * (1 - rect->pivot.y), size.x, size.y};
}

void AddInventoryAnimation::OnEnable() {
    Image* from = source.get();
    Image* to = target.get();
    GameObject* icon = resource.get();
    if (!from || !to || !icon) return;
    currentCanvas = from->canvas();
    Canvas* canvas = currentCanvas.get();
    if (!canvas) return;
    const Rect start = GetRectTransformBounds(from->rectTransform());
    const Rect end = RectTransformToScreenSpace(to->rectTransform());
    GameObject* copy = Instantiate(icon, canvas->transform);
    // The icon serves as a template and may itself be inactive, so the copy is switched on
    // explicitly.
    copy->SetActive(true);
    RectTransform* flying = copy->GetComponent<RectTransform>();
    if (!flying) return;
    flying->screenPosition(start.center());
    Ref<RectTransform> moved = flying;
    Tweens::To([moved] { return moved->screenPosition(); }, [moved](Vector2 p) { moved->screenPosition(p); },
               end.center(), kFlightSeconds)
        .SetTarget(flying)
        .SetDelay(kFlightDelay);
}

template <>
const bool ComponentTable<AddInventoryAnimation>::registered = ComponentRegistration<AddInventoryAnimation>("AddInventoryAnimation")
                            .Field("source", &AddInventoryAnimation::source)
                            .Field("target", &AddInventoryAnimation::target)
                            .Field("resource", &AddInventoryAnimation::resource)
                            .Field("currentCanvas", &AddInventoryAnimation::currentCanvas)
                            .Commit();
