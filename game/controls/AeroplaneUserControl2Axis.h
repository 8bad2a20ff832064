#pragma once
// The pilot's stick or tilt, read as two named axes each physics step: the
// axes ask for a bank and a pitch angle (full deflection: maxRollAngle,
// maxPitchAngle), and the difference to the present attitude is the control
// input. The throttle is always driven towards full, or towards idle while
// "Fire1" holds the air brakes.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AeroplaneController;

class AeroplaneUserControl2Axis : public Behaviour {
public:
    float maxRollAngle = 80;   // degrees of bank at full "Horizontal"
    float maxPitchAngle = 80;  // degrees of pitch at full "Vertical"
    Ref<AeroplaneController> m_Aeroplane;

    void Awake() override;
    void FixedUpdate() override;

private:
    void AdjustInputForMobileControls(float& roll, float& pitch, float& throttle) const;
};
