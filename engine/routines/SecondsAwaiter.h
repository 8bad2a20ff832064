#pragma once
// A timed wait on one clock: only its length is kept in the routine's frame.

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineSlot.h"
#include "engine/routines/WaitAwaiter.h"

template <WaitKind kClock>
struct SecondsAwaiter {
    static_assert(kClock == WaitKind::GameSeconds || kClock == WaitKind::RealSeconds);
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineSlot* s = h.promise().slot;
        s->BeginWait(kClock, h);
        s->due = (kClock == WaitKind::GameSeconds ? Time::timeAsDouble() : Time::realtimeAsDouble()) + seconds;
    }
    void await_resume() const noexcept {}
    operator WaitAwaiter() const { return {kClock, seconds}; }
};

// Game time: stretched by the time scale.
inline SecondsAwaiter<WaitKind::GameSeconds> WaitForSeconds(double s) { return {s}; }
// Real time: unaffected by the time scale.
inline SecondsAwaiter<WaitKind::RealSeconds> WaitForSecondsRealtime(double s) { return {s}; }
