#pragma once
// Making tweens: the generic To() through a getter and a setter, and
// shortcuts for the values the game animates. Every call returns a Tween&
// in stable storage, ready for chained settings:
//
//   Tweens::Move(plane->transform, {0, 10, 0}, 2).SetEase(Ease::OutBack).SetDelay(0.5f);
//   TweenHandle pulse = Tweens::Scale(icon->transform, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo);
//
// Keep a TweenHandle, not the Tween&, to reach the tween in a later frame
// (see Tween.h). The shortcuts target the object they animate, so they end
// quietly when it is destroyed; a To() whose setter reaches into an object
// should name it with SetTarget.
//
// Other values go through To(): a colour's alpha through Fade(), a camera's
// field of view as a float:
//
//   Tweens::To([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, 40.0f, 1)
//       .SetTarget(cam);
//
// Integers (int32_t) read a + (b - a) * eased, worked in float and truncated
// toward zero like (int)Mathf.Lerp: 0 -> 10 at eased 0.36 reads 3, and
// 0 -> -10 reads -3. The last frame sets exactly b, whatever its size (the
// values on the way are exact up to 2^24). Rotations go the shortest way
// round.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakePath.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

class Object;
class RectTransform;
class Transform;

class Tweens {
public:
    // The ease of every tween made without SetEase. Read when a tween is made.
    static inline Ease defaultEase = Ease::OutQuad;

    // From the getter's value at the start to endValue, through the setter.
    // The value type is the getter's return type: float, int32_t, Vector2,
    // Vector3, Color (every channel) or Quaternion.
    template <class G, class S>
    static Tween& To(G&& getter, S&& setter, const std::type_identity_t<std::decay_t<std::invoke_result_t<G&>>>& endValue,
                     float duration) {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        static_assert(kTweenable<T>, "tweens animate float, int32_t, Vector2, Vector3, Color or Quaternion");
        Tween& t = Make(duration);
        t.accessor_.Bind<T>(std::forward<G>(getter), std::forward<S>(setter));
        if constexpr (std::is_same_v<T, int32_t>) {
            t.kind_ = Tween::Kind::Int;
            t.intEnd_ = endValue;
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            t.kind_ = Tween::Kind::Rotation;
            t.end_ = TweenAccessor::Pack(Quat::Normalize(endValue));
        } else {
            t.end_ = TweenAccessor::Pack(endValue);
        }
        return t;
    }

    // The alpha of a Color; the other channels are read back each frame, so
    // something else may change them meanwhile.
    template <class G, class S>
    static Tween& Fade(G&& getter, S&& setter, float endAlpha, float duration) {
        static_assert(std::is_same_v<std::decay_t<std::invoke_result_t<G&>>, Color>, "Fade animates a Color's alpha");
        Tween& t = Make(duration);
        t.accessor_.Bind<Color>(std::forward<G>(getter), std::forward<S>(setter));
        t.kind_ = Tween::Kind::Alpha;
        t.end_.w = endAlpha;
        return t;
    }

    // Shakes a Vector2 (in its plane) or a Vector3 about its value at the
    // start and returns it there. strength: the largest offset per axis;
    // vibrato: shakes per second; randomness: degrees in [0, 180].
    template <class G, class S>
    static Tween& Shake(G&& getter, S&& setter, float duration, const Vector3& strength, int32_t vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        static_assert(std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>, "Shake moves a Vector2 or a Vector3");
        Tween& t = Make(duration);
        t.accessor_.Bind<T>(std::forward<G>(getter), std::forward<S>(setter));
        t.kind_ = Tween::Kind::Shake;
        ShakePath::Build(t.shake_, t.duration_, strength, vibrato, randomness, fadeOut, std::is_same_v<T, Vector2>);
        return t;
    }
    template <class G, class S>
    static Tween& Shake(G&& getter, S&& setter, float duration, float strength, int32_t vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        return Shake(std::forward<G>(getter), std::forward<S>(setter), duration, Vector3(strength), vibrato, randomness,
                     fadeOut);
    }

    // --- Transform: each targets the transform ---
    static Tween& Move(Transform* transform, const Vector3& endPosition, float duration);       // world position
    static Tween& LocalMove(Transform* transform, const Vector3& endPosition, float duration);  // local position
    static Tween& Scale(Transform* transform, const Vector3& endScale, float duration);         // local scale
    static Tween& Scale(Transform* transform, float endScale, float duration);
    // World rotation to these Euler angles (degrees), the shortest way round.
    static Tween& Rotate(Transform* transform, const Vector3& endEulerAngles, float duration);
    static Tween& LocalRotate(Transform* transform, const Vector3& endEulerAngles, float duration);
    // The local position, about its value at the start.
    static Tween& ShakePosition(Transform* transform, float duration, float strength = 1.0f, int32_t vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);

    // --- RectTransform: each targets the rect transform ---
    static Tween& AnchorPos(RectTransform* rect, const Vector2& endPosition, float duration);  // anchoredPosition
    static Tween& ShakeAnchorPos(RectTransform* rect, float duration, float strength = 10.0f, int32_t vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);

    static Sequence& CreateSequence();

    // Ends every tween aimed at this target (or, for a GameObject, at one of
    // its components) and every sequence holding such a tween; returns how
    // many ended. IsTweening asks the same question without ending anything.
    static int32_t Kill(Object* target, bool complete = false);
    static int32_t KillAll(bool complete = false);
    static bool IsTweening(Object* target);

    // The current runtime's engine, made on first use.
    static TweenEngine& Engine();

private:
    static Tween& Make(float duration);
    // A tween that has already ended, for a shortcut given nothing to animate.
    static Tween& Nothing(const char* shortcut);
};
