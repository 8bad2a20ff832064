/*
 * Hands out tweens and sequences from a pool, steps them in each pass and takes them back once
 * they have ended. CreateTween and CreateSequence claim a free or new slot, reset it under a fresh
 * serial number and append it to active_, the list the pass walks. An ended tween keeps its entry
 * there until Compact, which runs after the outermost pass, so the list does not shrink while a
 * pass walks it. Queries and kills read the same list, so they skip entries that have ended or
 * that a sequence drives.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void TweenEngine::Animate(float deltaTime, float unscaledDeltaTime) {
    ++passDepth_;
    // Tweens made during the pass are appended and first move next frame.
    Tween::StepEach(active_, active_.size(), deltaTime, unscaledDeltaTime);
    --passDepth_;
    // A pass started from inside another one leaves the compaction to the outer pass, which is
    // still walking active_.
    if (passDepth_ == 0 && dirty_) Compact();
}

// ---------------------------------------------------------------- the pool

void TweenEngine::Reset(Tween& t, Tween::Kind kind) {
    t.engine_ = this;
    t.parent_ = nullptr;
    t.kind_ = kind;
    t.UseEase(Tweens::defaultEase);
    t.loopType_ = LoopType::Restart;
    t.playing_ = true;
    t.independentUpdate_ = false;
    t.delayDone_ = false;
    t.started_ = false;
    t.killed_ = false;
    t.hasOnUpdate_ = false;
    t.completing_ = false;
    t.steady_ = false;
    t.relative_ = false;
    t.loops_ = 1;
    t.duration_ = 0;
    t.delay_ = 0;
    t.timeScale_ = 1;
    t.delayElapsed_ = 0;
    t.position_ = 0;
    t.completedLoops_ = 0;
    t.target_ = ObjectHandle{};
    t.start_ = t.end_ = t.change_ = Vector4(0.0f);
    t.intStart_ = t.intEnd_ = 0;
    // The new serial cuts off handles to the slot's previous tween. Counting starts at 1, which
    // keeps 0 free to mean none.
    t.serial_ = nextSerial_++;
}

Tween& TweenEngine::ClaimTween() {
    Tween* t;
    if (!freeTweens_.empty()) {
        t = freeTweens_.back();
        freeTweens_.pop_back();
    } else {
        t = &tweens_.emplace_back(Tween::PoolKey{});
        // A slot number is the index in slots_ and stays with the tween through every reuse; only
        // the serial changes.
        t->slot_ = static_cast<uint32_t>(slots_.size());
        slots_.push_back(t);
        freeTweens_.reserve(tweens_.size());  // so recycling never allocates
    }
    return *t;
}

Tween& TweenEngine::CreateTween() {
    Tween& t = ClaimTween();
    Reset(t, Tween::Kind::Value);
    active_.push_back(&t);
    return t;
}

// Not added to active_, so neither the pass nor Compact reaches this tween by itself: the caller
// has to hold it and see to its recycling.
Tween& TweenEngine::MakeCallbackTween() {
    Tween& t = ClaimTween();
    Reset(t, Tween::Kind::Callback);
    return t;
}

Sequence& TweenEngine::CreateSequence() {
    Sequence* s;
    if (!freeSequences_.empty()) {
        s = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        s = &sequences_.emplace_back(Tween::PoolKey{});
        s->slot_ = static_cast<uint32_t>(slots_.size());
        slots_.push_back(s);
        freeSequences_.reserve(sequences_.size());
    }
    Reset(*s, Tween::Kind::Sequence);
    // Overrides the default ease that Reset has just applied, so this must come after it.
    s->UseEase(Ease::Linear);  // a sequence's clock is never eased
    active_.push_back(s);
    return *s;
}

void TweenEngine::Recycle(Tween& t) {
    // Already back in the pool. A second push would put it on the free list twice and give one
    // slot to two owners.
    if (t.serial_ == 0) return;
    t.Release();
    if (t.kind_ == Tween::Kind::Sequence)
        freeSequences_.push_back(static_cast<Sequence*>(&t));
    else
        freeTweens_.push_back(&t);
}

void TweenEngine::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i];
        // A nested tween can stand before or after its sequence in the list. Before it, parent_
        // drops the entry; after it, the sequence may already have been recycled and the serial is
        // 0. Neither case may recycle the tween here.
        if (t->serial_ == 0 || t->parent_) continue;  // freed with its sequence, or driven by one
        if (t->killed_) {
            Recycle(*t);
            continue;
        }
        // Live entries slide down over the dropped ones, which keeps creation order: A, ended B, C
        // becomes A, C with kept at 2.
        active_[kept++] = t;
    }
    active_.resize(kept);
    dirty_ = false;
}

// ---------------------------------------------------------------- queries

Tween* TweenEngine::Find(uint32_t slot, uint64_t serial) const {
    if (serial == 0 || slot >= slots_.size()) return nullptr;
    Tween* t = slots_[slot];
    // A handle to slot 3, serial 7 finds nothing once the slot holds serial 12. A killed tween
    // still waiting for Compact is hidden as well.
    return t->serial_ == serial && !t->killed_ ? t : nullptr;
}

// The target must not be null; the public callers check that first. The match through a component
// works one way: a game object matches tweens on its components, but a component does not match a
// tween aimed at its game object.
bool TweenEngine::Aims(ObjectHandle tweenTarget, const Object* target) {
    if (tweenTarget.serial == 0) return false;
    if (tweenTarget == target->handle()) return true;
    const auto* owner = dynamic_cast<const GameObject*>(target);
    if (!owner) return false;
    const auto* component = dynamic_cast<const Component*>(Object::Lookup(tweenTarget));
    return component && component->gameObject == owner;
}

bool TweenEngine::Hits(const Tween& t, const Object* target) {
    if (Aims(t.target_, target)) return true;
    if (t.kind_ != Tween::Kind::Sequence) return false;
    for (const Sequence::Item& item : static_cast<const Sequence&>(t).items_)
        if (Aims(item.tween->target_, target)) return true;
    return false;
}

int32_t TweenEngine::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int32_t count = 0;
    // Only tweens that exist now: those made by OnComplete/OnKill keep running.
    const std::size_t n = active_.size();
    // Goes by index because a callback run by Kill may create a tween, and the append can
    // reallocate active_.
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = active_[i];
        if (!t->IsActive() || t->parent_ || !Hits(*t, target)) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int32_t TweenEngine::KillAll(bool complete) {
    int32_t count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = active_[i];
        if (!t->IsActive() || t->parent_) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

bool TweenEngine::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const Tween* t : active_)
        if (t->IsActive() && !t->parent_ && Hits(*t, target)) return true;
    return false;
}

std::size_t TweenEngine::activeCount() const {
    std::size_t count = 0;
    for (const Tween* t : active_)
        if (t->IsActive() && !t->parent_) ++count;
    return count;
}
