#pragma once
// One animation of a value through a setter: from the value the getter gives
// when the tween starts (after its delay) to an end value, over a duration,
// along an ease, possibly looping. Tweens are made by Tweens::To and the
// shortcuts in Tweens, and run in the TweenEngine of the current runtime.
//
// Storage: a Tween lives in the engine's pool at a fixed address for the
// engine's whole life, so a Tween& never dangles while the runtime exists.
// Once the tween ends its slot is recycled for a later tween, so a Tween& is
// for configuring the tween right after making it (the chained Set* calls).
// Code that keeps a tween across frames keeps a TweenHandle instead: it reads
// as inactive once that tween ended, whatever took its slot.
//
// Callbacks run inside the engine's frame pass. They may create, kill or
// complete any tween (this one included) and destroy objects; a tween made
// in a callback first moves in the next frame. A callback must not replace
// itself (OnUpdate(...) from inside OnUpdate).
//
// A tween whose setter reaches into a scene object names that object with
// SetTarget (the shortcuts do it for you): once the target is destroyed the
// tween ends quietly, without calling its setter or any callback, since those
// usually reach into the target too.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenAccessor.h"

class Sequence;
class TweenEngine;
class TweenHandle;

class alignas(64) Tween {
public:
    // Only the engine makes tweens.
    class PoolKey {
        friend class TweenEngine;
        PoolKey() = default;
    };
    explicit Tween(PoolKey) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings, chainable; best made before the first frame of the tween ---
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);  // before the start value is read; negative is 0
    // loops: times the tween plays (0 counts as 1); -1 loops for ever.
    Tween& SetLoops(int32_t loops, LoopType loopType = LoopType::Restart);
    // true: advances by Time::unscaledDeltaTime, untouched by the time scale.
    Tween& SetUpdate(bool isIndependentUpdate);
    Tween& SetSpeed(float timeScale);  // multiplies the tween's clock; negative is 0
    // The object the tween animates; null for none. Kept as a weak reference.
    Tween& SetTarget(Object* target);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    // Once, when the tween starts moving (after its delay).
    template <class F> Tween& OnStart(F&& f) { onStart_.Emplace(std::forward<F>(f)); return *this; }
    // After each change of the value.
    template <class F> Tween& OnUpdate(F&& f) {
        onUpdate_.Emplace(std::forward<F>(f));
        hasOnUpdate_ = true;
        return *this;
    }
    // When the tween reaches its end, or is completed by Complete / Kill(true).
    template <class F> Tween& OnComplete(F&& f) { onComplete_.Emplace(std::forward<F>(f)); return *this; }
    // Last, when the tween ends for any reason but a destroyed target.
    template <class F> Tween& OnKill(F&& f) { onKill_.Emplace(std::forward<F>(f)); return *this; }

    // --- control ---
    // Ends the tween; complete first sets the final value and runs OnComplete.
    // A tween inside a sequence is controlled by its sequence and ignores this.
    void Kill(bool complete = false);
    // Jumps to the final value (for endless loops, the end of the current
    // loop), runs OnComplete and ends the tween.
    void Complete();
    void Pause();
    void Play();
    bool IsActive() const { return serial_ != 0 && !killed_; }
    bool IsPlaying() const { return IsActive() && playing_; }
    // Seconds played since the delay ended, completed loops included.
    float Elapsed() const;
    float Duration() const { return duration_; }  // one loop, seconds
    int32_t Loops() const { return loops_; }
    TweenHandle handle() const;

protected:
    enum class Kind : uint8_t {
        Value,     // float, Vector2, Vector3 or Color, every component
        Int,       // int32_t
        Alpha,     // the a channel of a Color
        Rotation,  // a Quaternion, the shortest way round
        Shake,     // a Vector2 or Vector3 along a shake path, back to rest
        Callback,  // a sequence's callback; onComplete_ holds it
        Sequence,
    };

    Tween(PoolKey key, Kind kind) : kind_(kind) {}

private:
    friend class TweenEngine;
    friend class Sequence;
    friend class Tweens;
    friend class TweenHandle;

    // The engine's pass over the first `count` tweens of its list (a callback
    // may append more, which wait for the next pass).
    static void StepEach(const std::vector<Tween*>& tweens, std::size_t count, float deltaTime, float unscaledDeltaTime);
    // One tween's share of the pass: dt is the engine clock it follows.
    void Step(float dt);
    // Step for a steady tween: the same work with the settled questions left out.
    [[gnu::always_inline]] inline void StepSteady(float dt);
    void UseEase(Ease ease) {
        ease_ = ease;
        curve_ = Easing::CurveOf(ease);
    }
    // Works out steady_ again; called wherever a field it depends on changes.
    void Restate() {
        steady_ = kind_ == Kind::Value && started_ && playing_ && !killed_ && !parent_ &&
                  loopType_ == LoopType::Restart;
    }
    // Lets the delay run out of `step`; false while it still runs.
    bool ConsumeDelay(float& step);
    // Reads the start value and runs OnStart; false if that ended the tween
    // or its target.
    bool Startup();
    // Counts the loops that position_ has run past; true if that ended the tween.
    bool PassLoopEnds();
    // Sets the value of loop `loop` at `fraction` of its duration (no callbacks).
    // The caller has checked the target.
    [[gnu::always_inline]] inline void Apply(int64_t loop, float fraction);
    // Apply for every case but a plain value's first loop.
    void ApplyEased(int64_t k, float eased);
    // The end of the last loop reached in a frame pass.
    void Finish();
    // Runs OnComplete; Complete is ignored from then on.
    void RunOnComplete();
    // Marks the tween ended and runs OnKill.
    void Die();
    // Ends this tween, or its whole sequence, without calling anything.
    void StopQuietly();
    bool TargetAlive() const { return target_.serial == 0 || Object::Lookup(target_) != nullptr; }
    // Places a tween inside a sequence at `local` seconds from its insertion point.
    void GotoNested(float local);
    // A zero-length tween inside a sequence, crossed forwards or backwards.
    void ArriveNested(bool atEnd);
    // Back to a free slot; keeps the shake path's storage.
    void Release();

    Vector4 ValueBase(int64_t loop) const;
    int32_t IntBase(int64_t loop) const;
    Vector4 ShakeOffset(float eased) const;

    // Two cache lines hold all one frame of a running tween reads: the clock
    // and flags, then the values and the setter.
    Sequence* parent_ = nullptr;    // the sequence driving this tween, or null
    Easing::Curve curve_ = nullptr;  // Easing::CurveOf(ease_)
    int64_t completedLoops_ = 0;
    ObjectHandle target_;           // serial 0: none
    Kind kind_ = Kind::Value;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    bool playing_ = true;
    bool independentUpdate_ = false;
    bool delayDone_ = false;
    bool started_ = false;          // start value read, OnStart run
    bool killed_ = false;
    bool hasOnUpdate_ = false;      // spares reading onUpdate_ every frame
    bool relative_ = false;
    bool completing_ = false;       // OnComplete is running or has run
    // A started, playing, unnested value tween of restarting loops, not
    // killed: most of a frame's tweens, which take the short way through it.
    bool steady_ = false;
    int32_t loops_ = 1;             // -1: endless
    float duration_ = 0;            // one loop, seconds
    float timeScale_ = 1;
    float position_ = 0;            // seconds into the current loop

    alignas(64) Vector4 start_{0};
    Vector4 end_{0};                // Rotation: the end quaternion
    TweenAccessor accessor_;

    // Read when starting, looping, ending or calling back.
    Vector4 change_{0};             // end - start; Rotation: axis xyz and angle (radians) in w
    float delay_ = 0;               // seconds
    float delayElapsed_ = 0;        // seconds of delay played
    int32_t intStart_ = 0;
    int32_t intEnd_ = 0;
    TweenEngine* engine_ = nullptr;
    uint64_t serial_ = 0;           // 0 while the slot is free
    uint32_t slot_ = 0;
    InlineFunction<void()> onUpdate_;
    InlineFunction<void()> onComplete_;
    InlineFunction<void()> onStart_;
    InlineFunction<void()> onKill_;
    std::vector<Vector3> shake_;    // offsets from rest at equal steps; the last is zero
};
