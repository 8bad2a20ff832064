#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {
// Sums of frame times round; a wait due within this is due.
constexpr double kTimeTolerance = 1e-9;

// Every routine the scheduler resumes is a Routine, nested ones included.
Routine::promise_type& PromiseAt(std::coroutine_handle<> at) {
    return Routine::Handle::from_address(at.address()).promise();
}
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
    slots_.push_back(s);
    records_.push_back(r);
    if (slots_.data() != before) RepointRunning();
    // Its first run is a pass of its own: nothing may reorder the slots under it.
    ++passDepth_;
    const std::size_t slot = slots_.size() - 1;
    Resume(slot);
    if (!owner) End(slot, RoutineState::Stopped);  // nothing to live with after its first run
    --passDepth_;
    if (passDepth_ == 0) Compact();
    return handle;
}

// The slots moved while routines ran (this start came from one of them):
// those still running write their next wait to where their slot is now.
// A slot's current routine is the one running: a nested routine becomes it
// as it starts, and hands it back to the routine awaiting it as it returns.
void RoutineScheduler::RepointRunning() {
    for (RoutineSlot& s : slots_)
        if (s.executing && s.current) PromiseAt(s.current).slot = &s;
}

// The slot is re-read by index after the routine ran: it may have started
// routines, which can move the slot array.
inline void RoutineScheduler::Resume(std::size_t slot) { Resume(slot, slots_[slot]); }

inline void RoutineScheduler::Resume(std::size_t slot, RoutineSlot& s) {
    const std::coroutine_handle<> at = s.current;
    PromiseAt(at).slot = &s;
    s.executing = true;
    at.resume();
    RoutineSlot& after = slots_[slot];
    after.executing = false;
    if (after.state != RoutineState::Running) [[unlikely]] AfterEnd(slot);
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
    if (!s.executing) DestroyFrame(slot);  // otherwise once it suspends
}

void RoutineScheduler::DestroyFrame(std::size_t slot) {
    // A routine stopped while it ran has set its next wait since.
    slots_[slot].wait = WaitKind::None;
    slots_[slot].frame = RoutineSlot::kNoFrame;
    slots_[slot].current = {};
    slots_[slot].predicate = nullptr;
    if (Routine::Handle root = std::exchange(records_[slot].root, {})) {
        // The frame's locals (and a condition it waits on) run their
        // destructors, which are game code: meanwhile the slots stay where
        // they are.
        ++passDepth_;
        slots_[slot].executing = true;
        root.destroy();  // also destroys the nested routines it awaits
        slots_[slot].executing = false;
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
    slots_[slot].executing = true;
    const bool met = (*predicate)();
    if (met) *predicate = nullptr;  // its captures are released before the routine goes on
    slots_[slot].executing = false;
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

// The common waits (next frame, game time) take the short way; the rest go
// through ResumeIfDue. `s` is re-read after game code ran: it may have
// started routines, which can move the slot array.
template <bool kCheckOwners>
void RoutineScheduler::FramePass(const FramePassClocks& clocks) {
    const std::size_t n = slots_.size();
    RoutineSlot* s = slots_.data();
    for (std::size_t i = 0; i < n; ++i, ++s) {
        if (clocks.frame <= s->frame) continue;  // also every routine not on a frame-pass wait
        // None and FixedUpdate never pass the test above: this is RealSeconds or Until.
        if (s->wait >= WaitKind::RealSeconds) [[unlikely]] {
            ResumeIfDue(i, clocks, kCheckOwners);
        } else {
            if (clocks.gameTime < s->due) continue;
            if (kCheckOwners && OwnerGone(i)) [[unlikely]]
                End(i, RoutineState::Stopped);  // its owner went without stopping it
            else
                Resume(i, *s);
        }
        s = slots_.data() + i;
    }
}

void RoutineScheduler::ResumeIfDue(std::size_t slot, const FramePassClocks& clocks, bool checkOwners) {
    const RoutineSlot& s = slots_[slot];
    if ((s.wait == WaitKind::RealSeconds ? clocks.realTime : clocks.gameTime) < s.due) return;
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
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!records_[i].root && !slots_[i].executing) continue;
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
