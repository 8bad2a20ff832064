#pragma once
// The rescue point of a rescue level. The aeroplane flying in parks it out of
// sight: the flying aeroplane is lifted, held and hidden with its group, the
// flight interface and the follow camera are switched off, and the cut-scene
// set with the copy of the flown aeroplane shows for `duration` seconds of
// game time. Then everything is put back, a forward push sets the aeroplane
// flying again and the level completes. It fires once per level load.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class RescuedHandler : public Behaviour {
public:
    bool OnceHere = false;  // the cut-scene has started
    float duration = 3;     // seconds of game time
    Ref<GameObject> cutsceneObject;       // the cut-scene set, inactive until needed
    Ref<Transform> planeHolder;           // holder of the cut-scene aeroplanes; read by nothing
    std::vector<Ref<GameObject>> planes;  // the cut-scene copy per aeroplane index

    void OnTriggerEnter(Collider& other) override;

    static constexpr float kLift = 9;       // metres the parked aeroplane is raised, world up
    static constexpr float kImpulse = 100;  // N·s along the nose when it flies on

private:
    Routine Cutscene();
};
