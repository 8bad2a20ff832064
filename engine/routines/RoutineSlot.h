#pragma once
// What a scheduler pass reads of one started routine. Passes walk these in
// one contiguous array of 32-byte slots; the rest of the routine's record
// (RoutineOwnerRecord) sits in a parallel array, read only when the routine
// resumes or is looked up.

#include <cstdint>

#include "engine/routines/Routine.h"

enum class RoutineState : uint8_t { Running, Finished, Stopped };

struct RoutineSlot {
    WaitKind wait = WaitKind::None;  // None while it runs and once it ended
    RoutineState state = RoutineState::Running;
    bool executing = false;          // inside resume() or the wait's condition
    int64_t frame = 0;               // frame in which the wait began
    double due = 0;                  // timed waits: in the wait's own clock (s)
    Routine::Handle root;            // owned; destroyed when the routine ends

    RoutineWaitState& waitState() const { return root.promise().waitState; }
};
