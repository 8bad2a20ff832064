#pragma once
// Reports the player's choice of control scheme to analytics; the choice
// window's buttons call it beside the level controller's scheme operations.

#include "engine/core/Behaviour.h"

class ControllerLog : public Behaviour {
public:
    void JoystickLog();
    void TiltLog();
};
