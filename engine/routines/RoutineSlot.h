#pragma once
// What a scheduler pass reads of one started routine. Passes walk these in
// one contiguous array of 32-byte slots; the rest of the routine's record
// (RoutineRecord) sits in a parallel array, read only when the routine is
// looked up, stopped or ends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Time.h"
#include "engine/routines/WaitKind.h"

enum class RoutineState : uint8_t { Running, Finished, Stopped };

struct RoutineSlot {
    // `frame` of a routine the frame pass never resumes: one waiting for a
    // fixed step, one not yet started, one that ended. A pass skips
    // those with the same compare that holds a wait to the next frame.
    static constexpr int32_t kNoFrame = std::numeric_limits<int32_t>::max();
    static constexpr double kAlwaysDue = -std::numeric_limits<double>::infinity();

    WaitKind wait = WaitKind::None;  // None once it ended
    // Finished is set as the outermost routine returns; the scheduler then
    // ends it before any game code runs.
    RoutineState state = RoutineState::Running;
    int32_t frame = kNoFrame;  // frame in which a frame-pass wait began
    // In the game clock, and the first thing a pass tests, so a game-time
    // wait that is not yet due is passed over with one compare. Always due
    // for the other frame-pass waits: those `frame` holds to the next frame
    // (NextFrame), and those tested after it (RealSeconds, Until).
    double due = kAlwaysDue;
    // The routine that runs, or where the wait is: the innermost of those
    // nested in the started one. Not owned.
    std::coroutine_handle<> current;
    union {
        // An Until wait's condition, kept in its awaiter in the routine's frame.
        std::function<bool()>* predicate = nullptr;
        double realDue;  // a RealSeconds wait's end in the real clock (s)
    };

    // An awaiter's part as its routine suspends. Time stands still while
    // routines run, so the wait's clocks are read here. Due in the next
    // frame unless a due time is set after: the scheduler has set `frame`
    // to the frame the routine runs in before it resumed it.
    void BeginWait(WaitKind kind) {
        wait = kind;
        if (kind == WaitKind::FixedUpdate) frame = kNoFrame;
        due = kAlwaysDue;
    }
};
static_assert(sizeof(RoutineSlot) == 32, "two slots to a cache line");
