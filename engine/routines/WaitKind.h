#pragma once
// What a suspended routine waits for.

#include <cstdint>

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, FixedUpdate };
