#pragma once
// Where the runtime reads real time from.

#include <chrono>

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never goes back.
    virtual double Now() = 0;
};

class SystemClock : public Clock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// Advances exactly what it is told: tests and scripted runs.
class ManualClock : public Clock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};
