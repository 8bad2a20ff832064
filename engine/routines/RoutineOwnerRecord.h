#pragma once
// The part of a started routine's record that passes do not read on every
// frame: who owns it and what it is called.

#include <cstdint>

#include "engine/core/Ref.h"

class Behaviour;

struct RoutineOwnerRecord {
    Ref<Behaviour> owner;           // checked before each resume
    Behaviour* ownerRaw = nullptr;  // identity for StopAll, never dereferenced
    uint64_t id = 0;
    uint64_t fixedPass = 0;         // fixed passes begun when a WaitForFixedUpdate began
};
