#pragma once
// The ground probe of an aeroplane: once per frame it looks straight down
// from the object's position, as far as the collider on its object reaches
// below it plus 0.1 m, and reads whether anything solid is there. An object
// without a collider never probes and stays ungrounded.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Collider;

class PlaneBody : public Behaviour {
public:
    Vector3 scale{0, 0, 0};      // read by nothing
    Ref<Collider> PlaneCollider;  // the collider on this object, taken when enabled; may be none
    Ref<GameObject> body;         // read by nothing
    bool isGrounded = false;      // the result of the last probe
    float distanceToGround = 0;   // m: half the height of the collider's world bounds

    // Beyond the collider's lower edge, the probe reaches this much further (m).
    static constexpr float kProbeMargin = 0.1f;

    void OnEnable() override;
    void Update() override;
};
