#pragma once
// The finish gate of a race. Crossing it once starts the completion
// sequence on the level controller, so the sequence goes on whatever happens
// to the gate afterwards.

#include "engine/core/Behaviour.h"

class RaceEndHandler : public Behaviour {
public:
    bool OnceHere = false;  // crossed already

    void OnTriggerEnter(Collider& other) override;
};
