#pragma once
// A timeline of tweens and callbacks played as one tween. A tween added to a
// sequence is driven by the sequence alone: its own speed, clock (SetUpdate),
// Pause/Play and Kill are ignored; its delay and finite loops are part of its
// place on the timeline (endless loops count as one). Configure a tween
// before adding it; a sequence is built before its first frame and cannot
// change once it runs.
//
// The sequence's clock is not eased (each tween keeps its own ease), and
// Incremental loops play as Restart. A Restart loop rewinds every tween to its
// start value; a Yoyo loop plays the timeline backwards, running the
// callbacks it passes again (the one at a turning point runs once per turn).
// If the target of the sequence or of any tween in it is destroyed, the whole
// sequence ends quietly, since its callbacks tend to touch the same objects.

#include <utility>
#include <vector>

#include "engine/tween/Tween.h"

class Sequence : public Tween {
public:
    explicit Sequence(PoolKey key) : Tween(key, Kind::Sequence) {}

    // At the current end of the timeline.
    Sequence& Append(Tween& tween);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(Tween& tween);
    // At `atPosition` seconds from the start of the timeline.
    Sequence& Insert(float atPosition, Tween& tween);
    // Moves the end of the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    template <class F> Sequence& AppendCallback(F&& callback) { return InsertCallback(duration_, std::forward<F>(callback)); }
    template <class F> Sequence& InsertCallback(float atPosition, F&& callback) {
        if (Tween* c = AddCallbackAt(atPosition)) c->onComplete_.Emplace(std::forward<F>(callback));
        return *this;
    }

    // The Tween settings, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int32_t loops, LoopType loopType = LoopType::Restart) { Tween::SetLoops(loops, loopType); return *this; }
    Sequence& SetUpdate(bool isIndependentUpdate) { Tween::SetUpdate(isIndependentUpdate); return *this; }
    Sequence& SetSpeed(float timeScale) { Tween::SetSpeed(timeScale); return *this; }
    Sequence& SetTarget(Object* target) { Tween::SetTarget(target); return *this; }
    template <class F> Sequence& OnStart(F&& f) { Tween::OnStart(std::forward<F>(f)); return *this; }
    template <class F> Sequence& OnUpdate(F&& f) { Tween::OnUpdate(std::forward<F>(f)); return *this; }
    template <class F> Sequence& OnComplete(F&& f) { Tween::OnComplete(std::forward<F>(f)); return *this; }
    template <class F> Sequence& OnKill(F&& f) { Tween::OnKill(std::forward<F>(f)); return *this; }

private:
    friend class Tween;
    friend class TweenEngine;

    struct Item {
        Tween* tween;
        float at;         // seconds from the start of the timeline
        float span;       // the tween's delay and loops, seconds; 0 for callbacks
        float lastLocal;  // where the tween was last placed, seconds from `at`
        bool reached;     // zero-length items: passed going forwards
    };

    bool CanChange(const char* what) const;
    bool Accepts(const Tween& tween) const;
    Tween* AddCallbackAt(float atPosition);
    void AddItem(Tween& tween, float atPosition, float span);

    // The frame pass, with the sequence's own speed applied.
    void StepTimeline(float step);
    // Drives every item between two timeline positions.
    void Render(float from, float to, bool forward);
    void RenderItems(float from, float to, bool forward);
    // Every tween back to its start value, last item first.
    void Rewind();
    void CompleteTimeline();
    bool ItemTargetsAlive() const;
    void DieItems(bool runOnKill);
    void ReleaseItems();

    std::vector<Item> items_;
    float lastInsertAt_ = 0;  // where Join places a tween
    bool freshPass_ = false;  // the next forward pass includes items exactly at its start
    bool rendering_ = false;        // inside Render: callbacks of this sequence are running
    bool completePending_ = false;  // Complete was asked from one of them
};
