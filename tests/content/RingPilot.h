#pragma once
// A test pilot for the levels: once per physics step it writes the two stick
// axes the aeroplane's user control reads, steering at the next target of
// its list (a ring, gate or balloon not taken yet) and holding that target's
// height, as a careful player would: it follows the straight line from the
// last target to the next. It banks at most `maxBank` degrees and gives up on
// a target once it lies behind the aeroplane.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class RingPilot : public Behaviour {
public:
    Ref<GameObject> plane;
    std::vector<Ref<GameObject>> targets;  // in flying order
    float maxBank = 35;                    // degrees
    float lead = 45;                       // metres along the leg ahead of the aeroplane it aims at
    int32_t missed = 0;                    // targets left behind untaken

    void FixedUpdate() override;

    // The target flown at now, or null once the list is done.
    GameObject* Current();

private:
    static bool Taken(GameObject& target);
    std::size_t next_ = 0;
    bool started_ = false;
    Vector3 legStart_{0, 0, 0};  // where the leg to the current target begins
};
