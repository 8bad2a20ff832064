#pragma once
// A star of the level. Taking it counts once: the saved star total rises by
// one at once (a later failure or restart does not take it back), the level
// controller counts it for the completion dialog, and the star pops and
// vanishes a second later.

#include <cstdint>

#include "engine/core/Behaviour.h"

class StarHandler : public Behaviour {
public:
    int32_t Stars = 0;      // the saved star total right after this star
    bool OnceHere = false;  // taken already

    void OnTriggerEnter(Collider& other) override;

private:
    Routine Vanish();
};
