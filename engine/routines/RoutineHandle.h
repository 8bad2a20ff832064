#pragma once
// Identifies a started routine; stale once it has ended.

#include <cstdint>

struct RoutineHandle {
    uint64_t id = 0;  // 0: none
};
