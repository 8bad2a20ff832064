/*
 * Builds the ready-made tweens for transforms and rect transforms and forwards kills and queries
 * to the engine. A shortcut checks its object for null, wraps it in a getter and a setter, passes
 * them to To or Shake, and sets the object as the target. Creation goes through Make, which
 * creates the engine if needed, while killing and asking use only an engine that already exists.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

TweenEngine& Tweens::Engine() { return Runtime::Current().GetOrAddSystem<TweenEngine>(); }

Tween& Tweens::Make(float duration) {
    Tween& t = Engine().CreateTween();
    // The comparison is false for NaN, so NaN becomes 0 just as -2 does; std::max could let it
    // through, depending on argument order.
    t.duration_ = duration > 0.0f ? duration : 0.0f;  // NaN too
    return t;
}

// Returns a real tween from the pool rather than null, because callers chain settings onto the
// reference. The tween is stopped before it is handed back.
Tween& Tweens::Nothing(const char* shortcut) {
    Debug::LogError(std::string("Tweens::") + shortcut + ": nothing to animate (null); the tween ends at once");
    Tween& t = Make(0.0f);
    t.StopQuietly();
    return t;
}

// ---------------------------------------------------------------- Transform

Tween& Tweens::Move(Transform* transform, const Vector3& endPosition, float duration) {
    if (!transform) return Nothing("Move");
    // The lambdas hold the bare pointer, so the target set below is what ties the tween to the
    // object's lifetime; without it the setter could run on a destroyed transform.
    return To([transform] { return transform->position(); }, [transform](const Vector3& v) { transform->position(v); },
              endPosition, duration)
        .SetTarget(transform);
}

Tween& Tweens::LocalMove(Transform* transform, const Vector3& endPosition, float duration) {
    if (!transform) return Nothing("LocalMove");
    return To([transform] { return transform->localPosition(); },
              [transform](const Vector3& v) { transform->localPosition(v); }, endPosition, duration)
        .SetTarget(transform);
}

Tween& Tweens::Scale(Transform* transform, const Vector3& endScale, float duration) {
    if (!transform) return Nothing("Scale");
    return To([transform] { return transform->localScale(); }, [transform](const Vector3& v) { transform->localScale(v); },
              endScale, duration)
        .SetTarget(transform);
}

// Uniform scale: 1.2 becomes (1.2, 1.2, 1.2). Null is left to the vector overload, which reports
// it.
Tween& Tweens::Scale(Transform* transform, float endScale, float duration) {
    return Scale(transform, Vector3(endScale), duration);
}

// The angles become one quaternion at the call, so whole turns are lost: from no rotation, 270
// degrees about an axis ends up as 90 the other way, and 360 does not move at all.
Tween& Tweens::Rotate(Transform* transform, const Vector3& endEulerAngles, float duration) {
    if (!transform) return Nothing("Rotate");
    return To([transform] { return transform->rotation(); }, [transform](const Quaternion& q) { transform->rotation(q); },
              Quat::Euler(endEulerAngles), duration)
        .SetTarget(transform);
}

// As Rotate, but the angles are relative to the parent, so the object still follows its parent's
// turns meanwhile.
Tween& Tweens::LocalRotate(Transform* transform, const Vector3& endEulerAngles, float duration) {
    if (!transform) return Nothing("LocalRotate");
    return To([transform] { return transform->localRotation(); },
              [transform](const Quaternion& q) { transform->localRotation(q); }, Quat::Euler(endEulerAngles), duration)
        .SetTarget(transform);
}

Tween& Tweens::ShakePosition(Transform* transform, float duration, float strength, int32_t vibrato, float randomness,
                             bool fadeOut) {
    if (!transform) return Nothing("ShakePosition");
    // Works on the local position, so a parent that moves during the shake carries the object
    // along. The single strength goes to every axis.
    return Shake([transform] { return transform->localPosition(); },
                 [transform](const Vector3& v) { transform->localPosition(v); }, duration, strength, vibrato, randomness,
                 fadeOut)
        .SetTarget(transform);
}

// ---------------------------------------------------------------- RectTransform

Tween& Tweens::AnchorPos(RectTransform* rect, const Vector2& endPosition, float duration) {
    if (!rect) return Nothing("AnchorPos");
    return To([rect] { return rect->anchoredPosition; }, [rect](const Vector2& v) { rect->anchoredPosition = v; },
              endPosition, duration)
        .SetTarget(rect);
}

Tween& Tweens::ShakeAnchorPos(RectTransform* rect, float duration, float strength, int32_t vibrato, float randomness,
                              bool fadeOut) {
    if (!rect) return Nothing("ShakeAnchorPos");
    // The getter returns a Vector2, which makes Shake build a path that stays in the plane.
    return Shake([rect] { return rect->anchoredPosition; }, [rect](const Vector2& v) { rect->anchoredPosition = v; },
                 duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(rect);
}

// ---------------------------------------------------------------- sequences and killing

Sequence& Tweens::CreateSequence() { return Engine().CreateSequence(); }

namespace {
// Unlike Engine(), creates nothing: with no runtime or no engine there are no tweens to end, and a
// kill during shutdown must not bring an engine into being.
TweenEngine* ExistingEngine() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSystem<TweenEngine>() : nullptr;
}
}  // namespace

int32_t Tweens::Kill(Object* target, bool complete) {
    TweenEngine* engine = ExistingEngine();
    return engine ? engine->Kill(target, complete) : 0;
}

int32_t Tweens::KillAll(bool complete) {
    TweenEngine* engine = ExistingEngine();
    return engine ? engine->KillAll(complete) : 0;
}

// False without an engine, and also for a null target, which the engine itself turns down.
bool Tweens::IsTweening(Object* target) {
    TweenEngine* engine = ExistingEngine();
    return engine && engine->IsTweening(target);
}
