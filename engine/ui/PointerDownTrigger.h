#pragma once
// Runs scene bindings when a pointer goes down on its object, beside any other
// press handler there (a stick knob keeps its own). The bindings are the
// same kind a Button's click runs.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene_io/ButtonBinding.h"
#include "engine/ui/IPointerDownHandler.h"

class PointerDownTrigger : public Behaviour, public IPointerDownHandler {
public:
    std::vector<ButtonBinding> onPointerDown;  // from the scene file, run in order

    void OnPointerDown(PointerEventData& eventData) override;
};
