#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

namespace {
// Sums of frame times round; a wait due within this is due.
constexpr double kTimeTolerance = 1e-9;

// NextFrame, GameSeconds, RealSeconds or Until, in one compare.
constexpr bool IsFramePassWait(WaitKind w) {
    static_assert(int(WaitKind::NextFrame) == 1 && int(WaitKind::GameSeconds) == 2 &&
                  int(WaitKind::RealSeconds) == 3 && int(WaitKind::Until) == 4);
    return static_cast<unsigned>(w) - 1u < 4u;
}
}  // namespace

RoutineScheduler::RoutineScheduler() {
    slots_.reserve(256);
    records_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    RoutineSlot s;
    s.root = routine.release();
    s.root.promise().entry = &s.root.promise().waitState;
    s.root.promise().waitState.current = s.root;
    RoutineOwnerRecord r;
    r.owner = owner;
    r.ownerRaw = owner;
    r.id = nextId_++;
    if (owner) ++owner->routineCount_;
    const RoutineHandle handle{r.id};
    slots_.push_back(s);
    records_.push_back(r);
    // Its first run is a pass of its own: nothing may reorder the slots under it.
    ++passDepth_;
    Resume(slots_.size() - 1);
    --passDepth_;
    if (passDepth_ == 0) Compact();
    return handle;
}

// The slot is re-read by index after the routine ran: it may have started
// routines, which can move the slot array. Time stands still while routines
// run, so the wait's times are taken once the routine has suspended.
inline void RoutineScheduler::Resume(std::size_t slot) {
    RoutineWaitState& w = slots_[slot].waitState();  // in the frame: stable while it runs
    slots_[slot].executing = true;
    w.current.resume();
    RoutineSlot& s = slots_[slot];
    s.executing = false;
    if (s.state != RoutineState::Running) {
        DestroyFrame(slot);  // stopped while it ran
        return;
    }
    if (w.finished) {
        End(slot, RoutineState::Finished);
        return;
    }
    const WaitKind wait = w.wait;
    s.wait = wait;
    s.frame = Time::frameCount();
    if (wait == WaitKind::GameSeconds)
        s.due = Time::timeAsDouble() + w.seconds;
    else if (wait == WaitKind::RealSeconds)
        s.due = Time::realtimeAsDouble() + w.seconds;
    else if (wait == WaitKind::FixedUpdate)
        records_[slot].fixedPass = fixedPasses_;
}

void RoutineScheduler::End(std::size_t slot, RoutineState state) {
    RoutineSlot& s = slots_[slot];
    if (s.state != RoutineState::Running) return;
    if (Behaviour* b = records_[slot].owner.get()) --b->routineCount_;
    s.state = state;
    s.wait = WaitKind::None;
    if (!s.executing) DestroyFrame(slot);  // otherwise once it suspends
}

void RoutineScheduler::DestroyFrame(std::size_t slot) {
    if (Routine::Handle root = std::exchange(slots_[slot].root, {})) {
        // The condition goes first, then the frame, whose locals run their
        // destructors (game code): meanwhile the slots stay where they are.
        std::function<bool()> predicate;
        predicate.swap(root.promise().waitState.predicate);
        ++passDepth_;
        slots_[slot].executing = true;
        predicate = nullptr;
        root.destroy();  // also destroys the nested routines it awaits
        slots_[slot].executing = false;
        --passDepth_;
    }
    needsCompact_ = true;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.id == 0) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (records_[i].id == handle.id) {
            End(i, RoutineState::Stopped);
            return;
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle, const Behaviour* owner) {
    if (handle.id == 0) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (records_[i].id == handle.id) {
            if (records_[i].ownerRaw == owner) End(i, RoutineState::Stopped);
            return;
        }
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    ++passDepth_;
    for (std::size_t i = 0; i < slots_.size(); ++i)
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
    RoutineWaitState& w = slots_[slot].waitState();
    if (!w.predicate) return true;
    slots_[slot].executing = true;
    const bool met = w.predicate();
    if (met) w.predicate = nullptr;  // its captures are released before the routine goes on
    slots_[slot].executing = false;
    if (slots_[slot].state != RoutineState::Running) {
        DestroyFrame(slot);
        return false;
    }
    return met;
}

// Every frame-pass wait began in an earlier frame, so a routine never
// resumes twice in one pass, nor in the pass during which it was started.
// `data` is re-read only after game code ran (it may start routines).
void RoutineScheduler::ResumeFramePass() {
    ++passDepth_;
    const int64_t frame = Time::frameCount();
    const double gameTime = Time::timeAsDouble() + kTimeTolerance;
    const double realTime = Time::realtimeAsDouble() + kTimeTolerance;
    const std::size_t n = slots_.size();
    const RoutineSlot* data = slots_.data();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineSlot& s = data[i];
        const WaitKind wait = s.wait;
        if (!IsFramePassWait(wait) || frame <= s.frame) continue;
        if (wait == WaitKind::GameSeconds) {
            if (gameTime < s.due) continue;
        } else if (wait == WaitKind::RealSeconds) {
            if (realTime < s.due) continue;
        } else if (wait == WaitKind::Until) {
            const bool met = ConditionMet(i);
            data = slots_.data();
            if (!met) continue;
        }
        if (!records_[i].owner) {
            End(i, RoutineState::Stopped);  // its owner went without stopping it
        } else {
            Resume(i);
        }
        data = slots_.data();
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeFixedPass() {
    ++passDepth_;
    const uint64_t pass = ++fixedPasses_;
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (slots_[i].wait != WaitKind::FixedUpdate || records_[i].fixedPass >= pass) continue;  // or began during this pass
        if (!records_[i].owner) {
            End(i, RoutineState::Stopped);
            continue;
        }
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
        if (!slots_[i].root && !slots_[i].executing) continue;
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
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (records_[i].id == handle.id) return slots_[i].state == RoutineState::Running;
    return false;
}
