#pragma once
// A helper for a scene that shows the aeroplanes side by side: it publishes
// itself in ACT when it starts, and its Restart button goes back to the
// main menu.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AirCraftTester : public Behaviour {
public:
    static inline Ref<AirCraftTester> ACT;  // the last started instance
    std::vector<Ref<GameObject>> AirCrafts;  // read by nothing

    void Start() override;
    void Restart();
};
