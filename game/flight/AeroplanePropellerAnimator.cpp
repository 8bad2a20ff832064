/*
 * Turns the propeller model in proportion to throttle each frame and derives from the same
 * throttle an integer blur state that decides whether the model or the disc is drawn. Awake
 * resolves the plane and both renderers; Update does nothing without a plane and a model. The
 * renderers are touched only on a frame where the new state differs from m_PropellorBlurState, so
 * that field has to stay in step with what is on screen.
 */
#include "game/flight/AeroplanePropellerAnimator.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/AeroplaneController.h"
#include "game/play/GameHandler.h"

namespace {
// Degrees per second for each unit of m_MaxRpm x Throttle: a look, not a true rpm.
constexpr float kSpinDegreesPerRpmSecond = 60;
}

void AeroplanePropellerAnimator::Awake() {
    m_Plane = GetComponent<AeroplaneController>();
    if (Transform* model = m_PropellorModel.get()) m_PropellorModelRenderer = model->GetComponent<MeshRenderer>();
    if (Transform* blur = m_PropellorBlur.get()) {
        m_PropellorBlurRenderer = blur->GetComponent<MeshRenderer>();
        // As a child of the model, the disc is carried along by the rotation Update applies to the
        // model, even while the model's own renderer is off.
        blur->SetParent(m_PropellorModel.get(), true);
    }
}

void AeroplanePropellerAnimator::Update() {
    const AeroplaneController* plane = m_Plane.get();
    Transform* model = m_PropellorModel.get();
    if (!plane || !model) return;
    const float throttle = plane->Throttle();

    const GameHandler* gh = GameHandler::gh.get();
    // With m_MaxRpm 2000, throttle 0.5 and a frame of 0.02 s this gives 2000 * 0.5 * 0.02 * 60 =
    // 1200 degrees.
    const float angle = m_MaxRpm * throttle * Time::deltaTime() * kSpinDegreesPerRpmSecond;
    // The handler's three flags choose the axes that receive the angle. Without a handler the
    // rotation is zero, but the blur state below still follows the throttle.
    model->Rotate({gh && gh->PlaneRotatorX ? angle : 0.0f, gh && gh->PlaneRotatorY ? angle : 0.0f,
                   gh && gh->PlaneRotatorZ ? angle : 0.0f});

    int32_t newBlurState = 0;
    if (throttle > m_ThrottleBlurStart) {
        const float throttleBlurProportion = Mathf::InverseLerp(m_ThrottleBlurStart, m_ThrottleBlurEnd, throttle);
        // The size is made signed before 1 is subtracted, so an empty list gives -1 and does not
        // wrap to a huge number.
        const auto lastTexture = static_cast<float>(static_cast<int32_t>(m_PropellorBlurTextures.size()) - 1);
        // With limits 0.25 and 0.5 and five textures, throttle 0.4 gives a proportion of 0.6, and
        // floor(0.6 * 4) = 2. Just above the start limit the floor is still 0, so the solid model
        // stays until the proportion reaches 1/4.
        newBlurState = static_cast<int32_t>(std::floor(throttleBlurProportion * lastTexture));
    }
    // The default of -1 differs from state 0, so a first frame at low throttle still sets both
    // renderers.
    if (newBlurState == m_PropellorBlurState) return;
    m_PropellorBlurState = newBlurState;

    MeshRenderer* modelRenderer = m_PropellorModelRenderer.get();
    MeshRenderer* blurRenderer = m_PropellorBlurRenderer.get();
    if (m_PropellorBlurState == 0) {
        if (modelRenderer) modelRenderer->enabled(true);
        if (blurRenderer) blurRenderer->enabled(false);
        return;
    }
    if (modelRenderer) modelRenderer->enabled(false);
    if (blurRenderer) {
        blurRenderer->enabled(true);
        // Entry 0 of the list is never drawn from here, since state 0 means the solid model.
        if (m_PropellorBlurState > 0 && static_cast<std::size_t>(m_PropellorBlurState) < m_PropellorBlurTextures.size())
            blurRenderer->material.texture = m_PropellorBlurTextures[static_cast<std::size_t>(m_PropellorBlurState)];
        else
            Debug::LogWarning("AeroplanePropellerAnimator on '" + gameObject->Path() + "': no blur texture " +
                              std::to_string(m_PropellorBlurState));
    }
}

template <>
const bool ComponentTable<AeroplanePropellerAnimator>::registered =
    ComponentRegistration<AeroplanePropellerAnimator>("AeroplanePropellerAnimator")
        .Field("m_PropellorModel", &AeroplanePropellerAnimator::m_PropellorModel)
        .Field("m_PropellorBlur", &AeroplanePropellerAnimator::m_PropellorBlur)
        .Field("m_PropellorBlurTextures", &AeroplanePropellerAnimator::m_PropellorBlurTextures)
        .Field("m_ThrottleBlurStart", &AeroplanePropellerAnimator::m_ThrottleBlurStart)
        .Field("m_ThrottleBlurEnd", &AeroplanePropellerAnimator::m_ThrottleBlurEnd)
        .Field("m_MaxRpm", &AeroplanePropellerAnimator::m_MaxRpm)
        .Field("m_Plane", &AeroplanePropellerAnimator::m_Plane)
        .Field("m_PropellorBlurState", &AeroplanePropellerAnimator::m_PropellorBlurState)
        .Field("m_PropellorModelRenderer", &AeroplanePropellerAnimator::m_PropellorModelRenderer)
        .Field("m_PropellorBlurRenderer", &AeroplanePropellerAnimator::m_PropellorBlurRenderer)
        .Commit();
