#pragma once
// A supply-drop target. Reaching it counts once: the aeroplane is held where
// it is (its body turns kinematic), the drop button appears and the level
// controller remembers this target for the drop cut-scene that the button
// plays.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DropSuppliesScript : public Behaviour {
public:
    Ref<GameObject> cutsceneObject;      // the drop cut-scene set
    Ref<Transform> planeHolder;          // holder of the cut-scene aeroplanes
    std::vector<Ref<GameObject>> planes;  // cut-scene aeroplane per aeroplane index
    bool OnceHere = false;               // reached already

    void OnTriggerEnter(Collider& other) override;
};
