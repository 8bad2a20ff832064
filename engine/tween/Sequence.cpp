/*
 * Builds a timeline of tweens and callbacks and plays it as one tween. The adding methods pass
 * through CanChange, and tweens through Accepts too, before AddItem takes the item over and
 * stretches the duration. StepTimeline cuts each time step at the loop ends and gives the pieces
 * to Render, which moves the items; Rewind puts them back between loops, and CompleteTimeline
 * jumps to the final state. User callbacks may kill or complete the sequence in the middle of a
 * pass, so killed_ and completePending_ are tested again after calls that can run them.
 */
#include "engine/tween/Sequence.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/tween/TweenEngine.h"

// ---------------------------------------------------------------- building

bool Sequence::CanChange(const char* what) const {
    if (!IsActive()) {
        Debug::LogWarning(std::string("Sequence::") + what + " ignored: the sequence has ended");
        return false;
    }
    // A sequence counts as running once any of its delay has passed, even though onStart_ has not
    // run yet.
    if (started_ || delayElapsed_ > 0.0f) {
        Debug::LogWarning(std::string("Sequence::") + what + " ignored: a sequence cannot change once it runs");
        return false;
    }
    return true;
}

// The first reason that fits is the one logged. The test on parent_ keeps a tween in one sequence
// at most, so two timelines never drive it.
bool Sequence::Accepts(const Tween& tween) const {
    const char* why = nullptr;
    if (&tween == this) why = "a sequence cannot hold itself";
    else if (tween.kind_ == Kind::Sequence) why = "sequences do not nest";
    else if (!tween.IsActive()) why = "the tween has ended";
    else if (tween.engine_ != engine_) why = "the tween belongs to another runtime";
    else if (tween.parent_) why = "the tween is in a sequence already";
    else if (tween.started_ || tween.delayElapsed_ > 0.0f) why = "the tween is running already";
    if (!why) return true;
    Debug::LogWarning(std::string("Sequence: tween not added: ") + why);
    return false;
}

// duration_ is the end of the latest item plus any intervals, so this goes after everything, not
// just after the last tween added.
Sequence& Sequence::Append(Tween& tween) { return Insert(duration_, tween); }

// Starts together with the last tween accepted; intervals and callbacks added since do not move
// that point.
Sequence& Sequence::Join(Tween& tween) { return Insert(lastInsertAt_, tween); }

Sequence& Sequence::Insert(float atPosition, Tween& tween) {
    if (!CanChange("Insert") || !Accepts(tween)) return *this;
    // An endless tween has no finite span to place on the timeline.
    if (tween.loops_ < 0) {
        Debug::LogWarning("Sequence: a tween with endless loops plays once inside a sequence");
        tween.loops_ = 1;
    }
    // A negative or NaN position becomes 0.
    const float at = atPosition > 0.0f ? atPosition : 0.0f;
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops take 6.5 seconds.
    AddItem(tween, at, tween.delay_ + tween.duration_ * static_cast<float>(tween.loops_));
    lastInsertAt_ = at;
    return *this;
}

// Stores no item; only the end moves, so the next Append starts later. Zero and negative lengths
// are ignored without a warning.
Sequence& Sequence::AppendInterval(float seconds) {
    if (CanChange("AppendInterval") && seconds > 0.0f) duration_ += seconds;
    return *this;
}

// Returns the tween whose onComplete_ RenderItems calls when the position is crossed, or null when
// the sequence can no longer change.
Tween* Sequence::AddCallbackAt(float atPosition) {
    if (!CanChange("InsertCallback")) return nullptr;
    Tween& callback = engine_->MakeCallbackTween();
    AddItem(callback, atPosition > 0.0f ? atPosition : 0.0f, 0.0f);
    return &callback;
}

void Sequence::AddItem(Tween& tween, float at, float span) {
    tween.parent_ = this;
    tween.Restate();
    engine_->dirty_ = true;  // its entry in the engine's list goes at the next compaction
    // Items stay in the order they were added, not sorted by position, and that is the order a
    // forward pass visits them in.
    items_.push_back(Item{&tween, at, span, 0.0f, false});
    if (at + span > duration_) duration_ = at + span;
}

// ---------------------------------------------------------------- playing

void Sequence::StepTimeline(float step) {
    if (!ItemTargetsAlive()) {
        StopQuietly();
        return;
    }
    if (!delayDone_ && !ConsumeDelay(step)) return;
    if (!started_) {
        started_ = true;
        freshPass_ = true;
        if (onStart_) onStart_();
        if (killed_) return;
    }
    // With no length, the loop below would have a room of 0 and never use up the step, so an
    // endless sequence would hang. One pass stands for all loops instead.
    if (duration_ <= 0.0f) {
        Render(0.0f, 0.0f, true);
        if (killed_) return;
        completedLoops_ = loops_ < 0 ? 0 : loops_ - 1;
        if (completePending_) {
            CompleteTimeline();
            return;
        }
        if (onUpdate_) onUpdate_();
        if (killed_) return;
        RunOnComplete();
        Die();
        return;
    }
    float remaining = step;
    for (;;) {
        // position_ counts upwards in every loop; a backward one mirrors it when rendering. With
        // duration 2, going from position 0.5 to 0.75 backwards renders 1.5 to 1.25.
        const bool forward = !(loopType_ == LoopType::Yoyo && (completedLoops_ & 1) != 0);
        const float room = duration_ - position_;
        const bool endsLoop = remaining >= room;
        const float next = endsLoop ? duration_ : position_ + remaining;
        Render(forward ? position_ : duration_ - position_, forward ? next : duration_ - next, forward);
        if (killed_) return;
        // Stored before a pending completion is handled, because CompleteTimeline starts from
        // position_.
        position_ = next;
        if (completePending_) {
            CompleteTimeline();
            return;
        }
        if (!endsLoop) break;
        remaining -= room;
        if (loops_ >= 0 && completedLoops_ + 1 >= loops_) {
            if (onUpdate_) onUpdate_();
            if (killed_) return;
            RunOnComplete();
            Die();
            return;
        }
        ++completedLoops_;
        position_ = 0.0f;
        // A yoyo turns round where it stands. Leaving freshPass_ false there keeps an item at 0,
        // just crossed backwards, from being crossed again on the way up.
        if (loopType_ != LoopType::Yoyo) {
            Rewind();
            if (killed_) return;
            freshPass_ = true;
        }
        if (remaining <= 0.0f) break;
    }
    if (onUpdate_) onUpdate_();
}

// RenderItems can return early, so the flag is set and cleared around it here.
void Sequence::Render(float from, float to, bool forward) {
    rendering_ = true;
    RenderItems(from, to, forward);
    rendering_ = false;
}

void Sequence::RenderItems(float from, float to, bool forward) {
    const bool fresh = forward && freshPass_;
    if (forward) freshPass_ = false;
    const std::size_t n = items_.size();
    for (std::size_t j = 0; j < n; ++j) {
        Item& item = items_[forward ? j : n - 1 - j];
        Tween& tween = *item.tween;
        // Forward covers from < at <= to, backward to <= at < from, so an item on the border of
        // two steps is crossed once. A fresh pass also includes its own start, or items at 0 would
        // be missed.
        const bool crossed = forward ? (fresh ? item.at >= from : item.at > from) && item.at <= to
                                     : item.at < from && item.at >= to;
        if (tween.kind_ == Kind::Callback) {
            if (crossed && tween.onComplete_) tween.onComplete_();
        } else if (item.span <= 0.0f) {
            // `reached` remembers which side an item without length is on, so it changes only when
            // the side does.
            if (crossed && item.reached != forward) {
                item.reached = forward;
                tween.ArriveNested(forward);
            }
        } else {
            // Time inside the item: at 1 with span 2, a `to` of 2.5 gives 1.5 and a `to` of 4
            // gives 2. Items waiting or finished keep the same value and are skipped.
            const float local = Mathf::Clamp(to - item.at, 0.0f, item.span);
            if (local == item.lastLocal) continue;
            // Must be worked out before lastLocal is overwritten. Arriving back at the start does
            // not run onComplete_.
            const bool arrives = forward && local >= item.span && item.lastLocal < item.span;
            item.lastLocal = local;
            tween.GotoNested(local);
            if (killed_) return;
            if (arrives && tween.onComplete_) tween.onComplete_();
        }
        if (killed_) return;
    }
}

// Undoes the items last to first, so where two drive the same value the one added first has the
// final word. Callbacks are skipped and no onComplete_ is run here.
void Sequence::Rewind() {
    for (std::size_t j = items_.size(); j-- > 0;) {
        Item& item = items_[j];
        if (item.tween->kind_ == Kind::Callback) continue;
        if (item.span <= 0.0f) {
            if (!item.reached) continue;
            item.reached = false;
            item.tween->ArriveNested(false);
        } else {
            if (item.lastLocal == 0.0f) continue;
            item.lastLocal = 0.0f;
            item.tween->GotoNested(0.0f);
        }
        if (killed_) return;
    }
}

void Sequence::CompleteTimeline() {
    if (completing_) return;
    if (rendering_) {
        // Asked from inside a callback of this sequence: finish the pass in
        // hand first, so nothing on it runs twice.
        completePending_ = true;
        return;
    }
    completePending_ = false;
    if (!TargetAlive() || !ItemTargetsAlive()) {
        StopQuietly();
        return;
    }
    delayDone_ = true;
    // Completing skips whatever is left of the delay.
    delayElapsed_ = delay_;
    if (!started_) {
        started_ = true;
        freshPass_ = true;
        if (onStart_) onStart_();
        if (killed_) return;
    }
    // Straight to the final state: the end of the timeline, or its start
    // when the last loop of a yoyo plays backwards.
    const int64_t last = loops_ < 0 ? completedLoops_ : loops_ - 1;
    const bool yoyo = loopType_ == LoopType::Yoyo;
    const bool forwardNow = !(yoyo && (completedLoops_ & 1) != 0);
    const float here = forwardNow ? position_ : duration_ - position_;
    // An odd last loop of a yoyo ends at the start: 2 loops give last = 1 and end at 0, 3 loops
    // end at duration_. An endless sequence finishes the loop it is in.
    const float there = yoyo && (last & 1) != 0 ? 0.0f : duration_;
    // A single pass from here to there; callbacks in the loops between are not run.
    Render(here, there, there >= here);
    if (killed_) return;
    completedLoops_ = last;
    position_ = duration_;
    RunOnComplete();
    Die();
}

// ---------------------------------------------------------------- bookkeeping

bool Sequence::ItemTargetsAlive() const {
    for (const Item& item : items_)
        if (!item.tween->TargetAlive()) return false;
    return true;
}

void Sequence::DieItems(bool runOnKill) {
    for (const Item& item : items_) {
        Tween& tween = *item.tween;
        if (tween.killed_) continue;
        // Marked before onKill_ runs, so the callback already sees the tween as ended, and the
        // test above keeps it from running twice.
        tween.killed_ = true;
        tween.steady_ = false;
        if (runOnKill && tween.onKill_) tween.onKill_();
    }
}

// Hands the items back to the engine and drops the pointers to them; the flags are reset so that
// none carries over to a later use.
void Sequence::ReleaseItems() {
    for (const Item& item : items_) engine_->Recycle(*item.tween);
    items_.clear();
    lastInsertAt_ = 0.0f;
    freshPass_ = false;
    rendering_ = false;
    completePending_ = false;
}
