#pragma once
// What a running routine shares with the scheduler: where it is suspended
// and on what. The awaiters fill it in as the routine suspends; the
// scheduler reads it once the routine has handed control back.

#include <coroutine>
#include <cstdint>
#include <functional>

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, FixedUpdate };

// It lives in the outermost routine's promise, so a resume touches no
// memory beyond the routine's own frame and the scheduler's slot.
struct RoutineWaitState {
    std::coroutine_handle<> current;  // the innermost routine, where the wait is
    WaitKind wait = WaitKind::None;
    bool finished = false;            // the outermost routine returned
    double seconds = 0;               // for the timed waits
    std::function<bool()> predicate;  // for WaitUntil; empty reads as true
};
