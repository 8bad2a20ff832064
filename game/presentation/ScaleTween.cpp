/*
 * Puts the chosen axes at their start scale on enable, then tweens them to their end scale in real
 * time, once or in an endless loop.
 */
#include "game/presentation/ScaleTween.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Velkor {

void ScaleTween::OnEnable() {
    Transform* t = transform;
    const Vector3 now = t->localScale();
    t->localScale(Vector3(isX ? startX : now.x, isY ? startY : now.y, 0));
    const Vector3 placed = t->localScale();
    // An axis that is not chosen ends where it stands, so the tween leaves it alone: with only
    // isX, startX 0 and endX 1, a scale of (2, 3) goes from (0, 3) to (1, 3).
    const Vector3 end(isX ? endX : placed.x, isY ? endY : placed.y, 0);
    // A loop count of -1 repeats without end; Yoyo runs every second pass backwards, so it shows
    // only when looping.
    Tweens::Scale(t, end, duration)
        .SetUpdate(true)
        .SetLoops(isLoop ? -1 : 1, isYoYo ? LoopType::Yoyo : LoopType::Restart);
}

}  // namespace Velkor

using Velkor::ScaleTween;

template <>
const bool ComponentTable<ScaleTween>::registered = ComponentRegistration<ScaleTween>("ScaleTween")
                            .Field("isX", &ScaleTween::isX)
                            .Field("isY", &ScaleTween::isY)
                            .Field("isLoop", &ScaleTween::isLoop)
                            .Field("isYoYo", &ScaleTween::isYoYo)
                            .Field("startX", &ScaleTween::startX)
                            .Field("endX", &ScaleTween::endX)
                            .Field("startY", &ScaleTween::startY)
                            .Field("endY", &ScaleTween::endY)
                            .Field("duration", &ScaleTween::duration)
                            .Commit();
