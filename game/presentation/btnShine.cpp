/*
 * Puts the image at its start point each time the component is enabled and hands the rest of the
 * movement to one tween. The registration at the end ties each field to the name it is set by.
 */
#include "game/presentation/btnShine.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Velkor {

void btnShine::OnEnable() {
    RectTransform* r = GetComponent<RectTransform>();
    if (!r) return;
    // An axis that is switched off keeps the coordinate it has, here and in the end point, so with
    // only isX set the sweep is purely horizontal.
    r->anchoredPosition = Vector2(isX ? startX : r->anchoredPosition.x, isY ? startY : r->anchoredPosition.y);
    const Vector2 end(isX ? endX : r->anchoredPosition.x, isY ? endY : r->anchoredPosition.y);
    // A loop count of -1 repeats without end.
    Tweens::AnchorPos(r, end, duration).SetUpdate(true).SetLoops(isLoop ? -1 : 1, LoopType::Restart);
}

}  // namespace Velkor

using Velkor::btnShine;

template <>
const bool ComponentTable<btnShine>::registered = ComponentRegistration<btnShine>("btnShine")
                            .Field("isX", &btnShine::isX)
                            .Field("isY", &btnShine::isY)
                            .Field("isLoop", &btnShine::isLoop)
                            .Field("startX", &btnShine::startX)
                            .Field("endX", &btnShine::endX)
                            .Field("startY", &btnShine::startY)
                            .Field("endY", &btnShine::endY)
                            .Field("duration", &btnShine::duration)
                            .Commit();
