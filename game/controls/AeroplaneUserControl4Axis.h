#pragma once
// Four named axes each physics step: "Mouse X" and "Mouse Y" ask for a bank
// and a pitch angle as in the two-axis control, "Horizontal" is the yaw and
// "Vertical" the rate of change of the throttle; "Fire1" holds the air brakes.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AeroplaneController;

class AeroplaneUserControl4Axis : public Behaviour {
public:
    float maxRollAngle = 80;   // degrees
    float maxPitchAngle = 80;  // degrees
    Ref<AeroplaneController> m_Aeroplane;
    // As read in the last step.
    float m_Throttle = 0;
    bool m_AirBrakes = false;
    float m_Yaw = 0;

    void Awake() override;
    void FixedUpdate() override;

private:
    void AdjustInputForMobileControls(float& roll, float& pitch) const;
};
