/*
 * Each enabling puts the object at its start values, then tweens its local position and its scale
 * over the same duration. The two parts are independent and begin together, with no delay and no
 * callback. The ease field shapes the move; the scaling keeps the tween's default.
 */
#include "game/presentation/TweenManager3D.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenEnumNames.h"
#include "engine/tween/Tweens.h"

namespace Velkor {

void TweenManager3D::OnEnable() {
    rect = transform;
    Transform* t = transform;
    if (isPosition) {
        const Vector3 now = t->localPosition();
        // With isX off and x at 2, startY 5 and startZ -3, the object is placed at (2, 5, -3).
        t->localPosition(Vector3(isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : endZ));
        const Vector3 placed = t->localPosition();
        // Read back after the placing, so a switched-off axis ends where it starts: with endY and
        // endZ 0, the object above moves to (2, 0, 0).
        const Vector3 end(isX ? endX : placed.x, isY ? endY : placed.y, isZ ? endZ : placed.z);
        Tweens::LocalMove(t, end, duration).SetEase(ease);
    }
    if (isScale) {
        // One number for all three axes, so any uneven scale the object had is overwritten.
        t->localScale(Vector3(startScale));
        Tweens::Scale(t, 1.0f, duration);
    }
}

}  // namespace Velkor

using Velkor::TweenManager3D;

template <>
const bool ComponentTable<TweenManager3D>::registered = ComponentRegistration<TweenManager3D>("TweenManager3D")
                            .Field("isScale", &TweenManager3D::isScale)
                            .Field("startScale", &TweenManager3D::startScale)
                            .Field("isPosition", &TweenManager3D::isPosition)
                            .Field("isX", &TweenManager3D::isX)
                            .Field("startX", &TweenManager3D::startX)
                            .Field("endX", &TweenManager3D::endX)
                            .Field("isY", &TweenManager3D::isY)
                            .Field("startY", &TweenManager3D::startY)
                            .Field("endY", &TweenManager3D::endY)
                            .Field("isZ", &TweenManager3D::isZ)
                            .Field("startZ", &TweenManager3D::startZ)
                            .Field("endZ", &TweenManager3D::endZ)
                            .Field("duration", &TweenManager3D::duration)
                            .Field("ease", &TweenManager3D::ease)
                            .Field("rect", &TweenManager3D::rect)
                            .Commit();
