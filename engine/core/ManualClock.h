#pragma once
// Advances exactly what it is told: tests and scripted runs.

#include "engine/core/Clock.h"

class ManualClock : public Clock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};
