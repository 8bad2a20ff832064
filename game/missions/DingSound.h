#pragma once
// A chime in the world: it plays its own sound each time the aeroplane
// enters it, with no once-only flag, and stays silent without a sound.

#include "engine/core/Behaviour.h"

class DingSound : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};
