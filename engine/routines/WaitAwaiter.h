#pragma once
// What a routine awaits for any frame or timed wait, the kind chosen where
// the wait is made: what a routine takes when it is handed a wait. Every
// frame-pass wait lasts at least until the next frame, so a routine never
// resumes twice in one pass.

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineResumeStack.h"

// Trivially destructible and small: it lives in the routine's frame for as
// long as the routine waits on it.
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    double seconds = 0;  // for the timed waits
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {
        RoutineSlot* s = RoutineResumeStack::running;
        s->BeginWait(kind);
        if (kind == WaitKind::GameSeconds)
            s->due = Time::timeAsDouble() + seconds;
        else if (kind == WaitKind::RealSeconds)
            s->realDue = Time::realtimeAsDouble() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes after the next physics step (the same step when awaited inside FixedUpdate).
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0}; }
