#pragma once
// A timed wait on one clock: only its length is kept in the routine's frame.

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineResumeStack.h"
#include "engine/routines/WaitAwaiter.h"

template <WaitKind kClock>
struct SecondsAwaiter {
    static_assert(kClock == WaitKind::GameSeconds || kClock == WaitKind::RealSeconds);
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {
        RoutineSlot* s = RoutineResumeStack::running;
        s->BeginWait(kClock);
        if constexpr (kClock == WaitKind::GameSeconds)
            s->due = Time::timeAsDouble() + seconds;
        else
            s->realDue = Time::realtimeAsDouble() + seconds;
    }
    void await_resume() const noexcept {}
    operator WaitAwaiter() const { return {kClock, seconds}; }
};

// Game time: stretched by the time scale.
inline SecondsAwaiter<WaitKind::GameSeconds> WaitForSeconds(double s) { return {s}; }
// Real time: unaffected by the time scale.
inline SecondsAwaiter<WaitKind::RealSeconds> WaitForSecondsRealtime(double s) { return {s}; }
