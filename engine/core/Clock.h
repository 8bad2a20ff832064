#pragma once
// Where the runtime reads real time from.

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never goes back.
    virtual double Now() = 0;
};

// The two clocks are reached through this header too.
#include "engine/core/ManualClock.h"
#include "engine/core/SystemClock.h"
