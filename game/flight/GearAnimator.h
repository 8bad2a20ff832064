#pragma once
// The landing-gear animation: integer parameters by name, as the gear logic
// sets them, and the gear legs swung up into the wings or down for landing.
// "GearState" -1 raises the legs, any other value lowers them. Each leg turns
// at m_DegreesPerSecond (game time) between its lowered pose, taken on start,
// and that pose turned by m_RaisedRotation; a fully raised leg is hidden.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class GearAnimator : public Behaviour {
public:
    std::vector<Ref<Transform>> m_Legs;
    Vector3 m_RaisedRotation{-90, 0, 0};  // Euler degrees, local to each leg's lowered pose
    float m_DegreesPerSecond = 90;
    bool m_HideWhenRaised = true;

    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;  // 0 when never set

    void Start() override;
    void Update() override;

private:
    std::vector<std::pair<std::string, int32_t>> m_Parameters;
    std::vector<Quaternion> m_LoweredRotations;  // per leg, taken on start
};
