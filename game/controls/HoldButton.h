#pragma once
// An on-screen button held down by a finger: while it is pressed, the named
// virtual button reads pressed ("Fire1": the air brakes, and the throttle
// wound back). Hiding the button lets go of it.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class HoldButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Fire1";

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool held_ = false;
};
