#pragma once
// Turns the aeroplane's ailerons, elevators, rudders and ruddervators after
// the controller's last inputs, easing each surface towards its deflection.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

class AeroplaneController;

struct ControlSurface {
    enum class Type : int32_t {
        Aileron = 0,
        Elevator = 1,
        Rudder = 2,
        RuddervatorNegative = 3,
        RuddervatorPositive = 4,
    };

    Ref<Transform> transform;
    float amount = 0;  // degrees at full input
    Type type = Type::Aileron;
    Quaternion originalLocalRotation{1, 0, 0, 0};  // taken on start
};

// Scene files name the surface types.
REGISTER_ENUM(ControlSurface::Type, {ControlSurface::Type::Aileron, "Aileron"},
              {ControlSurface::Type::Elevator, "Elevator"}, {ControlSurface::Type::Rudder, "Rudder"},
              {ControlSurface::Type::RuddervatorNegative, "RuddervatorNegative"},
              {ControlSurface::Type::RuddervatorPositive, "RuddervatorPositive"});

class AeroplaneControlSurfaceAnimator : public Behaviour {
public:
    float m_Smoothing = 5;  // per second
    std::vector<ControlSurface> m_ControlSurfaces;
    Ref<AeroplaneController> m_Plane;

    void Start() override;
    void Update() override;
};
