#pragma once
// The touchdown zone of a landing level, over a runway or (for the aeroplane
// allowed on the water) over the lake. The first entry of the aeroplane
// plays the zone's own sound, if it has one, and starts the completion
// sequence on the level controller; later entries do nothing.

#include "engine/core/Behaviour.h"

class IsGroundedCheck : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

private:
    bool touchedDown_ = false;
};
