#pragma once
// Raises the landing gear when the aeroplane climbs through raiseAtAltitude
// and lowers it when it descends through lowerAtAltitude; level flight keeps
// the state. Also writes the altitude readout of the flight interface.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"

class AeroplaneController;
class GearAnimator;
class Rigidbody;

enum class GearState : int32_t { Raised = -1, Lowered = 1 };
REGISTER_ENUM(GearState, {GearState::Raised, "Raised"}, {GearState::Lowered, "Lowered"});

class LandingGear : public Behaviour {
public:
    float raiseAtAltitude = 40;  // world units
    float lowerAtAltitude = 40;  // world units
    GearState m_State = GearState::Lowered;
    Ref<GearAnimator> m_Animator;  // found on start
    Ref<Rigidbody> m_Rigidbody;    // found on start
    Ref<AeroplaneController> m_Plane;  // found on start

    void Start() override;
    void Update() override;
};
