#pragma once
// The commonest wait. It keeps nothing in the routine's frame.

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineResumeStack.h"
#include "engine/routines/WaitAwaiter.h"

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept { RoutineResumeStack::running->BeginWait(WaitKind::NextFrame); }
    void await_resume() const noexcept {}
    operator WaitAwaiter() const { return {WaitKind::NextFrame, 0}; }
};

// Resumes on the next frame's routine pass.
inline NextFrameAwaiter NextFrame() { return {}; }
