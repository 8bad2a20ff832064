/*
 * Keeps named integers in a list and turns each leg a limited step per frame towards the pose that
 * "GearState" selects. Start has to record the lowered poses before Update moves a leg, because
 * both targets are built from them. A value given to SetInteger stays in force until the next call
 * with that name.
 */
#include "game/flight/GearAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

void GearAnimator::SetInteger(std::string_view name, int32_t value) {
    for (auto& [key, stored] : m_Parameters)
        if (key == name) {
            stored = value;
            return;
        }
    m_Parameters.emplace_back(std::string(name), value);
}

int32_t GearAnimator::GetInteger(std::string_view name) const {
    for (const auto& [key, stored] : m_Parameters)
        if (key == name) return stored;
    // A "GearState" that was never set therefore reads as lowered.
    return 0;
}

void GearAnimator::Start() {
    m_LoweredRotations.clear();
    // An empty reference still gets an entry, which keeps both vectors matched by index.
    for (const Ref<Transform>& leg : m_Legs)
        m_LoweredRotations.push_back(leg ? leg->localRotation() : Quat::identity);
}

void GearAnimator::Update() {
    const bool raise = GetInteger("GearState") == -1;
    const Quaternion raisedTurn = Quat::Euler(m_RaisedRotation);
    // At 90 degrees per second a 0.02 s frame allows 1.8 degrees.
    const float maxDegrees = m_DegreesPerSecond * Time::deltaTime();
    for (std::size_t i = 0; i < m_Legs.size() && i < m_LoweredRotations.size(); ++i) {
        Transform* leg = m_Legs[i].get();
        if (!leg) continue;
        // Multiplying on the right applies the turn in the leg's own lowered frame.
        const Quaternion target = raise ? m_LoweredRotations[i] * raisedTurn : m_LoweredRotations[i];
        leg->localRotation(Quat::RotateTowards(leg->localRotation(), target, maxDegrees));
        if (m_HideWhenRaised) {
            // The leg stays visible during the swing and reappears as soon as raise turns false.
            const bool hidden = raise && Quat::Angle(leg->localRotation(), target) == 0.0f;
            if (leg->gameObject->activeSelf() == hidden) leg->gameObject->SetActive(!hidden);
        }
    }
}

template <>
const bool ComponentTable<GearAnimator>::registered = ComponentRegistration<GearAnimator>("GearAnimator")
                                           .Field("m_Legs", &GearAnimator::m_Legs)
                                           .Field("m_RaisedRotation", &GearAnimator::m_RaisedRotation)
                                           .Field("m_DegreesPerSecond", &GearAnimator::m_DegreesPerSecond)
                                           .Field("m_HideWhenRaised", &GearAnimator::m_HideWhenRaised)
                                           .Commit();
