#pragma once
// The part of a started routine's record that passes do not read on every
// frame: its frame, who owns it and what it is called.

#include <cstdint>

#include "engine/core/ObjectHandle.h"
#include "engine/routines/Routine.h"

class Behaviour;

struct RoutineRecord {
    Routine::Handle root;           // owned; destroyed when the routine ends
    ObjectHandle owner;             // looked up by a scheduler whose owners may go unannounced
    Behaviour* ownerRaw = nullptr;  // identity for StopAll, never dereferenced
    uint64_t id = 0;
    uint64_t fixedPass = 0;         // the fixed pass it last resumed in, or that had begun when it started
};
