/*
 * Advances tweens by a frame's time and writes the resulting values through their setters.
 * StepEach sends settled value tweens down a short path and the rest through Step, which runs out
 * the delay, reads the start value in Startup, wraps loops and calls Apply. Tweens inside a
 * sequence skip that pass and are placed at a timeline position by GotoNested and ArriveNested.
 * Callbacks can end a tween in the middle of any of this, so killed_ is tested again after user
 * code before more work is done. Ending only marks the tween; Release later empties the slot.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenHandle.h"

namespace {

// Exact at both ends: t = 0 gives a, t = 1 gives b, bit for bit. Always
// inlined: a Vector4 passed by value travels in two registers, and reading it
// back whole stalls the store forwarding of every frame of every tween.
[[gnu::always_inline]] inline Vector4 LerpExact(const Vector4& a, const Vector4& b, float t) {
    // The shorter a + (b - a) * t can miss b at t = 1, because b - a is rounded first.
    return a * (1.0f - t) + b * t;
}
float LerpExact(float a, float b, float t) { return a * (1.0f - t) + b * t; }

// Casting a double outside the int32_t range is undefined behaviour, so the limits are handled
// before the cast.
int32_t SaturateToInt(double v) {
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// a + (b - a) * t in float, truncated toward zero like (int)Mathf.Lerp;
// exact at the ends whatever the magnitude.
int32_t IntLerp(int32_t a, int32_t b, float t) {
    // A float holds whole numbers exactly only up to 16777216, so an end value of 16777217 would
    // come back changed if it went through the arithmetic below.
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

Quaternion ToQuaternion(const Vector4& v) { return TweenAccessor::Unpack<Quaternion>(v); }

void WarnNested(const char* what) {
    Debug::LogWarning(std::string("Tween::") + what + " ignored: a tween inside a sequence is controlled by its sequence");
}

}  // namespace

// ---------------------------------------------------------------- settings

Tween& Tween::SetEase(Ease ease) {
    // Keeps curve_ matched to ease_: StepSteady calls curve_ directly while Apply looks the curve
    // up from ease_.
    UseEase(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The comparison is false for NaN, which therefore becomes no delay.
    delay_ = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType loopType) {
    // Leaves loops_ either positive or exactly -1, never 0; PassLoopEnds relies on the sign to
    // tell finite from endless.
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = loopType;
    Restate();
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    independentUpdate_ = isIndependentUpdate;
    return *this;
}

Tween& Tween::SetSpeed(float timeScale) {
    timeScale_ = timeScale >= 0.0f ? timeScale : 0.0f;  // NaN too
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    // An empty handle has serial 0, which TargetAlive counts as alive, so a tween without a target
    // is not stopped by that check.
    target_ = target ? target->handle() : ObjectHandle{};
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

// ---------------------------------------------------------------- control

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (parent_) {
        WarnNested("Kill");
        return;
    }
    if (complete) {
        Complete();
        return;
    }
    Die();
}

void Tween::Complete() {
    if (!IsActive() || completing_) return;  // from its own OnComplete it is ending anyway
    if (parent_) {
        WarnNested("Complete");
        return;
    }
    if (kind_ == Kind::Sequence) {
        static_cast<Sequence*>(this)->CompleteTimeline();
        return;
    }
    if (!TargetAlive()) {
        StopQuietly();
        return;
    }
    // Completing during the delay skips what is left of it, but Startup must still run: the final
    // value may depend on the start value, as with a relative end.
    delayDone_ = true;
    delayElapsed_ = delay_;
    if (!started_ && !Startup()) return;
    // Loop indices start at 0, so 3 loops end in loop 2 at full position, and Elapsed then gives 3
    // durations. An endless tween keeps its current loop.
    completedLoops_ = loops_ < 0 ? completedLoops_ : loops_ - 1;
    position_ = duration_;
    Apply(completedLoops_, 1.0f);
    if (killed_) return;
    RunOnComplete();
    Die();
}

void Tween::Pause() {
    if (!IsActive()) return;
    if (parent_) {
        WarnNested("Pause");
        return;
    }
    playing_ = false;
    Restate();
}

void Tween::Play() {
    if (!IsActive()) return;
    if (parent_) {
        WarnNested("Play");
        return;
    }
    playing_ = true;
    Restate();
}

float Tween::Elapsed() const {
    // Worked out in double so that a large loop count does not swallow the position within the
    // loop before the final rounding.
    return static_cast<float>(static_cast<double>(completedLoops_) * duration_ + position_);
}

TweenHandle Tween::handle() const { return TweenHandle(*this); }

// ---------------------------------------------------------------- the frame pass

namespace {
// Tweens sit apart in the pool: ask for the two hot cache lines of a tween a
// few steps before the pass reaches it.
constexpr std::size_t kPrefetchAhead = 16;
}  // namespace

void Tween::Step(float dt) {
    // Tested before the pause, so a paused tween still ends once its target is gone.
    if (!TargetAlive()) {
        StopQuietly();
        return;
    }
    if (!playing_) return;
    float step = dt * timeScale_;
    if (kind_ == Kind::Sequence) {
        static_cast<Sequence*>(this)->StepTimeline(step);
        return;
    }
    if (!started_) {
        if (!delayDone_ && !ConsumeDelay(step)) return;
        if (!Startup()) return;
        // A zero duration ends here, even with endless loops, which keeps the divisions by
        // duration_ below from dividing by zero.
        if (duration_ <= 0.0f) {
            Finish();
            return;
        }
    }
    position_ += step;
    if (position_ >= duration_ && PassLoopEnds()) return;
    Apply(completedLoops_, position_ / duration_);
    if (hasOnUpdate_ && !killed_) onUpdate_();
}

void Tween::StepEach(const std::vector<Tween*>& tweens, std::size_t count, float deltaTime, float unscaledDeltaTime) {
    const float clocks[2] = {deltaTime, unscaledDeltaTime};  // by independentUpdate_
    // Indexing up to the count taken at the start stays valid when a callback appends to the
    // vector and its storage moves.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(tweens[i + kPrefetchAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Tween* t = tweens[i];
        const float dt = clocks[t->independentUpdate_];
        // Restate grants steady_ only to tweens that are neither killed nor nested, so this one
        // flag replaces both tests below.
        if (t->steady_)
            t->StepSteady(dt);
        else if (!t->killed_ && !t->parent_)
            t->Step(dt);
    }
}

void Tween::StepSteady(float dt) {
    if (!TargetAlive()) {
        StopQuietly();
        return;
    }
    position_ += dt * timeScale_;
    if (position_ >= duration_ && PassLoopEnds()) return;
    // A Restart loop always runs from start_ to end_, so the loop number and direction that Apply
    // works out are not needed.
    accessor_.SetLerp(start_, end_, curve_(position_ / duration_));
    if (hasOnUpdate_ && !killed_) onUpdate_();
}

bool Tween::PassLoopEnds() {
    // One long frame may pass several loops: with a duration of 0.5 and a position of 1.3, passed
    // is 2 and 0.3 is left over. The cap keeps the count within the range of the int64_t cast.
    const double passed = std::fmin(std::floor(static_cast<double>(position_) / duration_), 1e15);
    if (loops_ >= 0 && static_cast<double>(completedLoops_) + passed >= loops_) {
        Finish();
        return true;
    }
    completedLoops_ += static_cast<int64_t>(passed);
    position_ = static_cast<float>(static_cast<double>(position_) - passed * duration_);
    // Rounding back to float, or the cap above, can leave the remainder outside the loop; it then
    // restarts at 0.
    if (!(position_ >= 0.0f && position_ < duration_)) position_ = 0.0f;
    return false;
}

bool Tween::ConsumeDelay(float& step) {
    delayElapsed_ += step;
    if (delayElapsed_ < delay_) return false;
    step = delayElapsed_ - delay_;
    delayElapsed_ = delay_;
    delayDone_ = true;
    return true;
}

bool Tween::Startup() {
    // Set before OnStart runs, so a Complete called from that callback does not start the tween a
    // second time and add a relative end twice.
    started_ = true;
    switch (kind_) {
        case Kind::Value:
            start_ = accessor_.Get();
            if (relative_) end_ += start_;
            change_ = end_ - start_;
            break;
        case Kind::Int:
            intStart_ = accessor_.GetInt();
            if (relative_) intEnd_ = SaturateToInt(static_cast<double>(intStart_) + intEnd_);
            break;
        case Kind::Alpha:
            start_ = accessor_.Get();
            if (relative_) end_.w += start_.w;
            change_.w = end_.w - start_.w;
            break;
        case Kind::Rotation: {
            const Quaternion from = Quat::Normalize(ToQuaternion(accessor_.Get()));
            Quaternion to = ToQuaternion(end_);
            // Multiplying on the left applies the relative turn after the starting rotation, about
            // the outer axes rather than the rotated ones.
            if (relative_) to = Quat::Normalize(to * from);
            start_ = TweenAccessor::Pack(from);
            end_ = TweenAccessor::Pack(to);
            // The turn from start to end with w >= 0 is the short way round.
            Quaternion turn = Quat::Normalize(to * Quat::Inverse(from));
            // A quaternion and its negative are the same rotation; the one with w >= 0 turns by at
            // most 180 degrees.
            if (turn.w < 0.0f) turn = -turn;
            const Vector3 axis{turn.x, turn.y, turn.z};
            // The vector part is the axis times the sine of half the angle. A quarter turn about y
            // has y and w near 0.7071, giving axis y and 1.5708 radians. Near zero there is no
            // axis to divide out, so a fixed one with angle 0 stands in.
            const float sinHalf = Vec3::Magnitude(axis);
            if (sinHalf > 1e-7f)
                change_ = Vector4(axis / sinHalf, 2.0f * std::atan2(sinHalf, turn.w));
            else
                change_ = Vector4(Vec3::up, 0.0f);
            break;
        }
        case Kind::Shake:
            start_ = accessor_.Get();
            break;
        case Kind::Callback:
        case Kind::Sequence:
            break;
    }
    if (onStart_) onStart_();
    if (killed_) return false;
    if (!TargetAlive()) {  // OnStart may have unloaded the target's scene
        StopQuietly();
        return false;
    }
    Restate();
    return true;
}

// Where Incremental loop number `loop` begins, which is also where the one before it ends. From 10
// to 14 the bases are 10, 14, 18; the first two are returned as stored, free of rounding.
Vector4 Tween::ValueBase(int64_t loop) const {
    if (loop == 0) return start_;
    if (loop == 1) return end_;
    return start_ + change_ * static_cast<float>(loop);
}

int32_t Tween::IntBase(int64_t loop) const {
    if (loop == 0) return intStart_;
    if (loop == 1) return intEnd_;
    return SaturateToInt(intStart_ + (static_cast<double>(intEnd_) - intStart_) * static_cast<double>(loop));
}

Vector4 Tween::ShakeOffset(float eased) const {
    const std::size_t n = shake_.size();
    if (n == 0) return Vector4(0.0f);
    // Segment i leads from point i - 1, or rest for the first, to point i. With 4 points and eased
    // at 0.6, along is 2.4: 40% of the way from shake_[1] to shake_[2]. The clamp holds eases that
    // overshoot inside the path.
    const float along = Mathf::Clamp(eased, 0.0f, 1.0f) * static_cast<float>(n);
    std::size_t i = static_cast<std::size_t>(along);
    if (i >= n) i = n - 1;
    const float f = along - static_cast<float>(i);
    const Vector3 from = i == 0 ? Vec3::zero : shake_[i - 1];
    return Vector4(from + (shake_[i] - from) * f, 0.0f);
}

void Tween::Apply(int64_t loop, float fraction) {
    // Odd Yoyo loops run the ease in reverse: a quarter into loop 1 it is read at 0.75. An even
    // number of loops therefore finishes on the start value.
    const bool backwards = loopType_ == LoopType::Yoyo && (loop & 1) != 0;
    const float eased = Easing::Evaluate(ease_, backwards ? 1.0f - fraction : fraction);
    const int64_t k = loopType_ == LoopType::Incremental ? loop : 0;
    // Most tweens are values in their first (or only) kind of loop.
    if (kind_ == Kind::Value && k == 0) {
        accessor_.SetLerp(start_, end_, eased);
        return;
    }
    ApplyEased(k, eased);
}

void Tween::ApplyEased(int64_t k, float eased) {
    switch (kind_) {
        case Kind::Value:
            accessor_.Set(LerpExact(ValueBase(k), ValueBase(k + 1), eased));
            break;
        case Kind::Int:
            accessor_.SetInt(IntLerp(IntBase(k), IntBase(k + 1), eased));
            break;
        case Kind::Alpha: {
            // The colour is read again each time so that changes made elsewhere to its other
            // channels survive.
            Vector4 colour = accessor_.Get();
            colour.w = LerpExact(ValueBase(k).w, ValueBase(k + 1).w, eased);
            accessor_.Set(colour);
            break;
        }
        case Kind::Rotation: {
            // Incremental loops keep turning about the same axis: halfway through loop 1 is 1.5
            // times the angle. Whole values 0 and 1 use the stored quaternions unchanged.
            const float turns = static_cast<float>(k) + eased;
            Quaternion q;
            if (turns == 0.0f)
                q = ToQuaternion(start_);
            else if (turns == 1.0f)
                q = ToQuaternion(end_);
            else
                q = Quat::Normalize(glm::angleAxis(change_.w * turns, Vector3(change_)) * ToQuaternion(start_));
            accessor_.Set(TweenAccessor::Pack(q));
            break;
        }
        case Kind::Shake:
            accessor_.Set(start_ + ShakeOffset(eased));
            break;
        case Kind::Callback:
        case Kind::Sequence:
            break;
    }
}

void Tween::Finish() {
    completedLoops_ = loops_ < 0 ? completedLoops_ : loops_ - 1;
    position_ = duration_;
    Apply(completedLoops_, 1.0f);
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    if (killed_) return;
    RunOnComplete();
    Die();
}

void Tween::RunOnComplete() {
    completing_ = true;
    if (onComplete_) onComplete_();
}

void Tween::Die() {
    if (killed_) return;
    // Marked before any callback, so a Kill from OnKill does nothing and OnKill runs once. steady_
    // must fall too, since StepEach tests it before killed_.
    killed_ = true;
    steady_ = false;
    engine_->dirty_ = true;
    if (kind_ == Kind::Sequence) static_cast<Sequence*>(this)->DieItems(true);
    if (onKill_) onKill_();
}

void Tween::StopQuietly() {
    // A lost target inside a sequence ends the whole sequence, so the marks go on the parent.
    Tween* root = parent_ ? static_cast<Tween*>(parent_) : this;
    if (root->killed_) return;
    root->killed_ = true;
    root->steady_ = false;
    engine_->dirty_ = true;
    if (root->kind_ == Kind::Sequence) static_cast<Sequence*>(root)->DieItems(false);
}

// ---------------------------------------------------------------- inside a sequence

void Tween::GotoNested(float local) {
    // An earlier item's callback may have unloaded this tween's target.
    if (!TargetAlive()) {
        StopQuietly();
        return;
    }
    // With a delay of 0.5, a duration of 1 and 3 loops, local 2.7 gives p = 2.2: loop 2, position
    // 0.2.
    const float p = local - delay_;
    if (p <= 0.0f) {
        if (!started_) return;  // not reached yet: leave the value to whoever owns it now
        completedLoops_ = 0;
        position_ = 0.0f;
        Apply(0, 0.0f);
    } else {
        if (!started_) {
            delayDone_ = true;
            if (!Startup()) return;
        }
        // An endless tween plays once here, as a timeline needs a finite span.
        const int32_t loops = loops_ < 1 ? 1 : loops_;
        const double full = static_cast<double>(duration_) * loops;
        if (duration_ <= 0.0f || p >= full) {
            completedLoops_ = loops - 1;
            position_ = duration_;
            Apply(completedLoops_, 1.0f);
        } else {
            const double k = std::fmin(std::floor(p / static_cast<double>(duration_)), loops - 1.0);
            completedLoops_ = static_cast<int64_t>(k);
            position_ = static_cast<float>(p - k * duration_);
            Apply(completedLoops_, position_ / duration_);
        }
    }
    if (!killed_ && onUpdate_) onUpdate_();
}

void Tween::ArriveNested(bool atEnd) {
    if (!atEnd) {
        GotoNested(0.0f);
        return;
    }
    // The largest float stands for a time past the end, which selects the final value. GotoNested
    // does not run OnComplete, so that follows here.
    GotoNested(std::numeric_limits<float>::max());
    if (!killed_ && onComplete_) onComplete_();
}

void Tween::Release() {
    if (kind_ == Kind::Sequence) static_cast<Sequence*>(this)->ReleaseItems();
    // Destroying the getter, setter and callbacks now lets go of whatever they captured, instead
    // of holding it until the slot is used again.
    accessor_.Reset();
    onUpdate_.Reset();
    hasOnUpdate_ = false;
    completing_ = false;
    onComplete_.Reset();
    onStart_.Reset();
    onKill_.Reset();
    shake_.clear();
    parent_ = nullptr;
    steady_ = false;
    serial_ = 0;
}
