#pragma once
// The commonest wait. It keeps nothing in the routine's frame.

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineSlot.h"
#include "engine/routines/WaitAwaiter.h"

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().slot->BeginWait(WaitKind::NextFrame, h); }
    void await_resume() const noexcept {}
    operator WaitAwaiter() const { return {WaitKind::NextFrame, 0}; }
};

// Resumes on the next frame's routine pass.
inline NextFrameAwaiter NextFrame() { return {}; }
