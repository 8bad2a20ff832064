#pragma once
// Keeps the garage's fly control usable exactly while the aeroplane on show
// is owned, so an aeroplane that was not bought can never be flown.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Button;

class OwnedPlaneGate : public Behaviour {
public:
    Ref<Button> button;  // none: the button on this object

    void OnEnable() override;
    void LateUpdate() override;
};
