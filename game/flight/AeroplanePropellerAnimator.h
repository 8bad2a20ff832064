#pragma once
// Spins the propeller with the throttle and swaps the solid model for a
// blurred disc once the throttle passes m_ThrottleBlurStart. The blur
// "textures" are the disc material's texture paths; state 1 upwards picks
// m_PropellorBlurTextures[state], the last one at m_ThrottleBlurEnd.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class AeroplaneController;
class MeshRenderer;

class AeroplanePropellerAnimator : public Behaviour {
public:
    Ref<Transform> m_PropellorModel;
    Ref<Transform> m_PropellorBlur;
    std::vector<std::string> m_PropellorBlurTextures;  // content-relative texture paths
    float m_ThrottleBlurStart = 0.25f;
    float m_ThrottleBlurEnd = 0.5f;
    float m_MaxRpm = 2000;
    Ref<AeroplaneController> m_Plane;      // found when created
    int32_t m_PropellorBlurState = -1;     // the state shown now; -1 before the first frame
    Ref<MeshRenderer> m_PropellorModelRenderer;  // found when created
    Ref<MeshRenderer> m_PropellorBlurRenderer;   // found when created

    void Awake() override;
    void Update() override;
};
