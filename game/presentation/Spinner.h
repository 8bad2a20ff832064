#pragma once
// Turns its object steadily about its own axes, in game time: the stars and
// coin models of the levels spin in place with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Spinner : public Behaviour {
public:
    Vector3 degreesPerSecond{0, 90, 0};  // about the object's local x, y and z

    void Update() override;
};
