#pragma once
// The throttle scroll bar of the guided landing. The two-axis control always
// drives the throttle open, so the lever works on what an open throttle
// gives: moving it sets the flown aeroplane's engine power to the power it
// had when the lever was first shown, times a share running from
// `idleShare` (lever at 0) to 1 (lever at 1). It writes only when the lever
// moves, and the power stays where the lever left it once it is hidden.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AeroplaneController;
class Scrollbar;

class ThrottleLever : public Behaviour {
public:
    Ref<Scrollbar> lever;    // none: the scroll bar on this object
    float idleShare = 0.5f;  // 0..1: share of the power left with the lever fully back

    void OnEnable() override;
    void Update() override;

private:
    Scrollbar* Lever() const;
    AeroplaneController* Aeroplane() const;

    Ref<AeroplaneController> aeroplane_;  // whose full power was taken
    float fullPower_ = 0;
    float applied_ = 1;  // the lever position the power was last set for
};
