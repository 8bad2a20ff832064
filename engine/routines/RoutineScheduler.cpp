#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routines/RoutineResumeStack.h"

namespace {
// Sums of frame times round; a wait due within this is due.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

RoutineScheduler::RoutineScheduler() {
    slots_.reserve(256);
    records_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    RoutineRecord r;
    r.root = routine.release();
    r.ownerRaw = owner;
    r.id = nextId_++;
    r.fixedPass = fixedPasses_;
    RoutineSlot s;
    s.current = r.root;
    if (owner) {
        r.owner = owner->handle();
        ++owner->routineCount_;
    }
    const RoutineHandle handle{r.id};
    const RoutineSlot* before = slots_.data();
    const std::size_t count = slots_.size();
    slots_.push_back(s);
    records_.push_back(r);
    if (slots_.data() != before) RoutineResumeStack::Rebase(before, count, slots_.data());
    const std::size_t slot = slots_.size() - 1;
    // Its first run is a pass of its own: nothing may reorder the slots under it.
    ++passDepth_;
    Resume(slot);
    if (!owner) End(slot, RoutineState::Stopped);  // nothing to live with after its first run
    --passDepth_;
    if (passDepth_ == 0) Compact();
    return handle;
}

// The slot is re-read by index after the routine ran: it may have started
// routines, which can move the slot array.
void RoutineScheduler::Resume(std::size_t slot) {
    {
        RoutineResumeStack::Scope scope(&slots_[slot]);
        slots_[slot].frame = Time::frameCount();
        slots_[slot].current.resume();
    }
    if (slots_[slot].state != RoutineState::Running) [[unlikely]] AfterEnd(slot);
}

// Stopped while it ran, or it returned just now.
void RoutineScheduler::AfterEnd(std::size_t slot) {
    if (slots_[slot].state == RoutineState::Finished) ReleaseOwner(slot);
    DestroyFrame(slot);
}

bool RoutineScheduler::OwnerGone(std::size_t slot) const { return Object::Lookup(records_[slot].owner) == nullptr; }

// The runtime's own scheduler: a behaviour stops its routines there as it
// is freed (Behaviour's destructor), so no owner is gone at a resume.
bool RoutineScheduler::OwnersStopTheirRoutines() const {
    Runtime* rt = Runtime::TryCurrent();
    return rt && &rt->routines() == this;
}

void RoutineScheduler::ReleaseOwner(std::size_t slot) {
    if (Object* owner = Object::Lookup(records_[slot].owner)) --static_cast<Behaviour*>(owner)->routineCount_;
}

void RoutineScheduler::End(std::size_t slot, RoutineState state) {
    RoutineSlot& s = slots_[slot];
    if (s.state != RoutineState::Running) return;
    ReleaseOwner(slot);
    s.state = state;
    s.wait = WaitKind::None;
    s.frame = RoutineSlot::kNoFrame;
    if (RoutineResumeStack::Holds(&s))
        RoutineResumeStack::Divert(&s);  // destroyed once it suspends
    else
        DestroyFrame(slot);
}

void RoutineScheduler::DestroyFrame(std::size_t slot) {
    // A routine that returned has left its last wait here.
    slots_[slot].wait = WaitKind::None;
    slots_[slot].frame = RoutineSlot::kNoFrame;
    slots_[slot].current = {};
    slots_[slot].predicate = nullptr;
    if (Routine::Handle root = std::exchange(records_[slot].root, {})) {
        // The frame's locals (and a condition it waits on) run their
        // destructors, which are game code: meanwhile the slots stay where
        // they are.
        ++passDepth_;
        root.destroy();  // also destroys the nested routines it awaits
        --passDepth_;
    }
    needsCompact_ = true;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.id == 0) return;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].id == handle.id) {
            End(i, RoutineState::Stopped);
            return;
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle, const Behaviour* owner) {
    if (handle.id == 0) return;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].id == handle.id) {
            if (records_[i].ownerRaw == owner) End(i, RoutineState::Stopped);
            return;
        }
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    ++passDepth_;
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].ownerRaw == owner) End(i, RoutineState::Stopped);
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
    ++passDepth_;
    for (std::size_t i = 0; i < slots_.size(); ++i) End(i, RoutineState::Stopped);
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

// The condition is game code: it may stop this very routine, or start others.
bool RoutineScheduler::ConditionMet(std::size_t slot) {
    std::function<bool()>* predicate = slots_[slot].predicate;
    if (!predicate || !*predicate) return true;
    bool met;
    {
        RoutineResumeStack::Scope scope(&slots_[slot]);
        met = (*predicate)();
        if (met) *predicate = nullptr;  // its captures are released before the routine goes on
    }
    if (slots_[slot].state != RoutineState::Running) {
        DestroyFrame(slot);
        return false;
    }
    return met;
}

// Every frame-pass wait began in an earlier frame, so a routine never
// resumes twice in one pass, nor in the pass during which it was started.
void RoutineScheduler::ResumeFramePass() {
    ++passDepth_;
    const FramePassClocks clocks{Time::frameCount(), Time::timeAsDouble() + kTimeTolerance,
                                 Time::realtimeAsDouble() + kTimeTolerance};
    if (OwnersStopTheirRoutines())
        FramePass<false>(clocks);
    else
        FramePass<true>(clocks);
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

// The common waits (next frame, game time) take the short way: the routine
// runs as RoutineResumeStack::running, and is still running, in a slot that
// has not moved, while `running` is its slot after it suspends. The rest go
// through ResumeIfDue. The slots are re-read after any other game code ran:
// it may have started routines, which can move the slot array.
template <bool kCheckOwners>
void RoutineScheduler::FramePass(const FramePassClocks& clocks) {
    RoutineResumeStack::Scope scope(nullptr);
    const int32_t frame = clocks.frame;
    const double gameTime = clocks.gameTime;
    const std::size_t n = slots_.size();
    RoutineSlot* base = slots_.data();
    RoutineSlot* end = base + n;
    for (RoutineSlot* s = base; s != end; ++s) {
        // The commonest slot passed over waits on the game clock: test that first.
        if (gameTime < s->due) continue;  // RealSeconds and Until pass this: always due here
        if (frame <= s->frame) continue;  // also every routine not on a frame-pass wait
        std::size_t i;
        // None and FixedUpdate never pass the frame test: this is RealSeconds or Until.
        if (s->wait >= WaitKind::RealSeconds) [[unlikely]] {
            i = static_cast<std::size_t>(s - base);
            RoutineResumeStack::running = nullptr;
            ResumeIfDue(i, clocks, kCheckOwners);
        } else if (kCheckOwners && OwnerGone(static_cast<std::size_t>(s - base))) [[unlikely]] {
            i = static_cast<std::size_t>(s - base);
            RoutineResumeStack::running = nullptr;
            End(i, RoutineState::Stopped);  // its owner went without stopping it
        } else {
            RoutineResumeStack::running = s;
            s->frame = frame;
            s->current.resume();
            if (RoutineResumeStack::running == s) [[likely]]
                continue;
            // It ended, or the slots moved.
            i = static_cast<std::size_t>(s - base);
            RoutineResumeStack::running = nullptr;
            if (slots_[i].state != RoutineState::Running) AfterEnd(i);
        }
        base = slots_.data();
        s = base + i;
        end = base + n;
    }
}

void RoutineScheduler::ResumeIfDue(std::size_t slot, const FramePassClocks& clocks, bool checkOwners) {
    const RoutineSlot& s = slots_[slot];
    if (s.wait == WaitKind::RealSeconds && clocks.realTime < s.realDue) return;
    if (s.wait == WaitKind::Until && !ConditionMet(slot)) return;
    if (checkOwners && OwnerGone(slot)) {
        End(slot, RoutineState::Stopped);  // its owner went without stopping it
        return;
    }
    Resume(slot);
}

void RoutineScheduler::ResumeFixedPass() {
    ++passDepth_;
    const bool checkOwners = !OwnersStopTheirRoutines();
    const uint64_t pass = ++fixedPasses_;
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (slots_[i].wait != WaitKind::FixedUpdate || records_[i].fixedPass >= pass) continue;  // or began during this pass
        if (checkOwners && OwnerGone(i)) {
            End(i, RoutineState::Stopped);
            continue;
        }
        records_[i].fixedPass = pass;
        Resume(i);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // No routine of this scheduler runs: nothing points into the slots.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!records_[i].root) continue;
        if (kept != i) {
            slots_[kept] = slots_[i];
            records_[kept] = records_[i];
        }
        ++kept;
    }
    slots_.resize(kept);
    records_.resize(kept);
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const RoutineSlot& s) {
        return s.state == RoutineState::Running;
    }));
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.id == 0) return false;
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == handle.id) return slots_[i].state == RoutineState::Running;
    return false;
}
