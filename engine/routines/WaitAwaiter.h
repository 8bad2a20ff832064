#pragma once
// What a routine awaits, and the waits that make one. Every frame-pass wait
// lasts at least until the next frame, so a routine never resumes twice in
// one pass.

#include <functional>
#include <utility>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineWaitState.h"

struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    double seconds = 0;                // for the timed waits
    std::function<bool()> predicate;  // for WaitUntil; empty reads as true
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        RoutineWaitState* w = h.promise().entry;
        if (!w) return;  // not started on a behaviour: it stays suspended until destroyed
        w->current = h;
        w->wait = kind;
        w->seconds = seconds;
        // The scheduler drops a condition once it is met, so only this kind touches it.
        if (kind == WaitKind::Until) w->predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame's routine pass.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Game time: stretched by the time scale.
inline WaitAwaiter WaitForSeconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
// Real time: unaffected by the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::RealSeconds, s, {}}; }
// Tested once per frame, from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p || !p(); }};
}
// Resumes after the next physics step (the same step when awaited inside FixedUpdate).
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0, {}}; }
