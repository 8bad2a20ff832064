#pragma once
// Owns every started routine and resumes each when its wait is over.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

class Behaviour;

struct RoutineEntry {
    enum class State { Running, Finished, Stopped };
    uint64_t id = 0;
    Routine::Handle root;             // owned; destroyed when the routine ends
    std::coroutine_handle<> current;  // the innermost routine, where the wait is
    Ref<Behaviour> owner;
    Behaviour* ownerRaw = nullptr;    // identity for StopAll, never dereferenced
    WaitKind wait = WaitKind::None;
    double due = 0;                   // for the timed waits, in the wait's own clock
    int64_t frame = 0;                // frame in which the wait began
    std::function<bool()> predicate;
    State state = State::Running;
    bool executing = false;
    bool finished = false;            // the outermost routine returned
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    void StopEverything();

    // The frame's pass: next-frame, timed and condition waits that are due.
    void ResumeFramePass();
    // After each physics step.
    void ResumeFixedPass();

    std::size_t runningCount() const;

private:
    void Resume(RoutineEntry& e);
    void End(RoutineEntry& e, RoutineEntry::State state);
    void DestroyFrame(RoutineEntry& e);
    bool Due(const RoutineEntry& e) const;
    void Compact();

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::vector<std::unique_ptr<RoutineEntry>> spare_;  // reused records
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool needsCompact_ = false;
};
