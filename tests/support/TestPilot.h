#pragma once
// Calls Move on each physics step with fixed controls, as a user control
// would; `beforeMove` may place the aeroplane first, inside the same step.

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/flight/AeroplaneController.h"

class TestPilot : public Behaviour {
public:
    float roll = 0, pitch = 0, yaw = 0, throttle = 0;
    bool airBrakes = false;
    std::function<void()> beforeMove;
    int steps = 0;

    void FixedUpdate() override {
        auto* plane = GetComponent<AeroplaneController>();
        if (!plane) return;
        if (beforeMove) beforeMove();
        plane->Move(roll, pitch, yaw, throttle, airBrakes);
        ++steps;
    }
};
