#pragma once
// Which routine runs now, and the routines it interrupted. Routine code runs
// only inside a scheduler's resume, so the slot of the routine running now
// is where its awaiters write the next wait: one load, wherever the slot
// array has moved and however deeply the routine nests others. Shared by
// every scheduler; game-thread only, like every routine.
//
// A routine started from inside another interrupts it: the interrupted slot
// is kept in a Scope on the C++ stack until the inner one has run. A wait's
// condition runs as its routine, so that routine's frame outlives it too.
//
// Invariants: `running` and every kept slot point into a live slot array, or
// at `ended`. A scheduler whose slot array moves rebases them; a routine that
// ends while it runs (it returned, or was stopped) is diverted to `ended`, so
// the rest of its run writes nowhere that matters, and the scheduler sees
// that it ended by `running` no longer being its slot.

#include <cstddef>

#include "engine/routines/RoutineSlot.h"

class RoutineResumeStack {
public:
    // Null while no routine runs; may be stale between two resumes of a
    // pass, which runs no game code there.
    static inline RoutineSlot* running = nullptr;
    // Where a routine that ended while it ran writes the rest of its run.
    static inline RoutineSlot ended{};

    // Runs `slot` in place of whatever ran, and gives that back on leaving.
    class Scope {
    public:
        explicit Scope(RoutineSlot* slot) : kept_(running), outer_(top_) {
            top_ = this;
            running = slot;
        }
        ~Scope() {
            running = kept_;
            top_ = outer_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class RoutineResumeStack;
        RoutineSlot* kept_;
        Scope* outer_;
    };

    // Running now, or interrupted by what runs now: its frame must outlive this.
    static bool Holds(const RoutineSlot* slot);
    // The routine in `slot` ended while it ran.
    static void Divert(const RoutineSlot* slot);
    // A slot array of `count` slots moved from `from` to `to`.
    static void Rebase(const RoutineSlot* from, std::size_t count, RoutineSlot* to);

private:
    static inline Scope* top_ = nullptr;
};
