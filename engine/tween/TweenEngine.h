#pragma once
// The game's one tween engine: the pool of tweens and sequences and the
// per-frame pass. Reached with Runtime::Current().GetOrAddSystem<TweenEngine>()
// (Tweens does it for you). Game-time tweens advance by deltaTime and
// real-time ones by unscaledDeltaTime, in Animate, after the routines.
//
// Storage is stable: tweens sit in block pools that only grow, ended tweens go
// back to a free list after the pass in which they ended, and the pass
// allocates nothing once the pool and its lists have grown to the game's
// peak number of tweens.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/tween/BlockPool.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

class TweenEngine : public EngineSystem {
public:
    TweenEngine() = default;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    void Animate(float deltaTime, float unscaledDeltaTime) override;

    // A tween with default settings, playing from the next frame pass.
    Tween& CreateTween();
    Sequence& CreateSequence();

    // The live tween in that slot with that serial, or null.
    Tween* Find(uint32_t slot, uint64_t serial) const;
    // Ends every running tween aimed at this target, and every sequence aimed
    // at it or holding a tween aimed at it. A tween is aimed at its target and,
    // when the target is a component, at the component's game object (so
    // killing a GameObject stops the shortcuts on its transform). Returns how
    // many were ended.
    int32_t Kill(const Object* target, bool complete = false);
    int32_t KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;

    // Running tweens and sequences, not counting those inside sequences.
    std::size_t activeCount() const;
    // Slots ever made (tweens and sequences); the pool never shrinks.
    std::size_t poolSize() const { return slots_.size(); }

private:
    friend class Tween;
    friend class Sequence;

    Tween& ClaimTween();
    void Reset(Tween& t, Tween::Kind kind);
    Tween& MakeCallbackTween();
    // Frees an ended tween (and the tweens of a sequence) for reuse.
    void Recycle(Tween& t);
    void Compact();
    static bool Aims(ObjectHandle tweenTarget, const Object* target);
    static bool Hits(const Tween& t, const Object* target);

    BlockPool<Tween, 64> tweens_;
    BlockPool<Sequence, 16> sequences_;
    std::vector<Tween*> freeTweens_;
    std::vector<Sequence*> freeSequences_;
    std::vector<Tween*> slots_;   // every pooled tween by slot number
    std::vector<Tween*> active_;  // top-level tweens in creation order; ended ones until compacted
    int passDepth_ = 0;
    bool dirty_ = false;          // active_ holds ended or nested entries
    static inline uint64_t nextSerial_ = 1;  // process-wide, so handles never match across runtimes
};
