#pragma once
// Owns every started routine and resumes each when its wait is over.
//
// Invariants: a routine's frame is destroyed exactly once, never while it is
// executing (a routine that stops itself, or deactivates its own object, is
// destroyed once it suspends); nothing reorders the slots while game code
// called from here runs; routines started during a pass are first considered
// by the next pass; a running routine's slot is RoutineResumeStack::running,
// wherever the slot array has moved; a steady frame allocates nothing.
//
// No routine resumes after its owner is gone. A behaviour stops its routines
// on the runtime's scheduler as it is freed, so that scheduler resumes
// without looking owners up; any other scheduler looks each owner up first.

#include <vector>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineRecord.h"
#include "engine/routines/RoutineSlot.h"

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; without an owner it
    // then ends.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    // Only when the routine is owned by `owner`.
    void Stop(RoutineHandle handle, const Behaviour* owner);
    void StopAll(Behaviour* owner);
    void StopEverything();

    // The frame's pass: next-frame, timed and condition waits that are due.
    void ResumeFramePass();
    // After each physics step: routines waiting for it.
    void ResumeFixedPass();

    std::size_t runningCount() const;
    // False once the routine finished or was stopped (and for an empty handle).
    bool IsRunning(RoutineHandle handle) const;

private:
    struct FramePassClocks {
        int32_t frame;
        double gameTime;  // with the tolerance added (s)
        double realTime;
    };
    template <bool kCheckOwners> void FramePass(const FramePassClocks& clocks);
    void ResumeIfDue(std::size_t slot, const FramePassClocks& clocks, bool checkOwners);
    void Resume(std::size_t slot);
    bool ConditionMet(std::size_t slot);
    bool OwnerGone(std::size_t slot) const;
    bool OwnersStopTheirRoutines() const;
    void ReleaseOwner(std::size_t slot);
    void AfterEnd(std::size_t slot);
    void End(std::size_t slot, RoutineState state);
    void DestroyFrame(std::size_t slot);
    void Compact();

    std::vector<RoutineSlot> slots_;          // in start order; compacted only outside passes
    std::vector<RoutineRecord> records_;  // parallel to slots_
    uint64_t nextId_ = 1;
    uint64_t fixedPasses_ = 0;  // fixed passes begun
    int passDepth_ = 0;         // >0: game code may be running; slots_ must not be reordered
    bool needsCompact_ = false;
};
