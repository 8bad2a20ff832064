#pragma once
// The machine's monotonic clock: the window's frames.

#include <chrono>

#include "engine/core/Clock.h"

class SystemClock : public Clock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
