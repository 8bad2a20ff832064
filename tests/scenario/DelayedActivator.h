#pragma once
// Activates its target after `delay` real seconds: something for `until` to wait for.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DelayedActivator : public Behaviour {
public:
    Ref<GameObject> target;
    float delay = 1.5f;  // real seconds after Start

    void Start() override { StartCoroutine(Activate()); }

private:
    Routine Activate();
};
