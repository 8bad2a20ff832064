#pragma once
// What a routine awaits for a condition: WaitUntil and WaitWhile.

#include <functional>
#include <utility>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineResumeStack.h"

// The condition stays here, in the routine's frame, while the routine
// waits; the scheduler's slot points at it.
struct ConditionAwaiter {
    std::function<bool()> predicate;  // empty reads as true
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) noexcept {
        RoutineSlot* s = RoutineResumeStack::running;
        s->BeginWait(WaitKind::Until);
        s->predicate = &predicate;
    }
    void await_resume() const noexcept {}
};

// Tested once per frame, from the next frame on.
inline ConditionAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline ConditionAwaiter WaitWhile(std::function<bool()> predicate) {
    return {[p = std::move(predicate)] { return !p || !p(); }};
}
