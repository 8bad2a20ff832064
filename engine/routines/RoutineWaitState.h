#pragma once
// What a running routine shares with the scheduler. It lives in the
// outermost routine's promise; every routine nested in it points here.

#include <functional>

struct RoutineSlot;

struct RoutineWaitState {
    // The scheduler's record of this routine, where an awaiter writes the
    // wait as the routine suspends. Set before every resume: valid only
    // while the routine runs, since records move between passes.
    RoutineSlot* slot = nullptr;
    // A WaitUntil's condition, kept in its awaiter inside the routine's
    // frame; meaningful only while the slot's wait is Until.
    std::function<bool()>* predicate = nullptr;
};
