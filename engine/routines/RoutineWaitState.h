#pragma once
// What a started routine shares with the scheduler. It lives in the
// outermost routine's promise; every routine nested in it points here.

#include <functional>

struct RoutineSlot;

struct RoutineWaitState {
    // The `slot` field of the routine of the chain (the outermost and those
    // nested in it) that runs, or last ran: the scheduler repoints it when
    // its records move while the routine runs.
    RoutineSlot** running = nullptr;
    // A WaitUntil's condition, kept in its awaiter inside the routine's
    // frame; meaningful only while the slot's wait is Until.
    std::function<bool()>* predicate = nullptr;
};
