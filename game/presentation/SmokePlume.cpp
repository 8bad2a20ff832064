/*
 * Poses the child puffs from a single clock: enabling zeroes it, each Update advances it, and Pose
 * then works out every puff's position, scale and opacity afresh. Nothing is kept per puff, so its
 * place in the children list alone sets its offset in the cycle and its direction.
 */
#include "game/presentation/SmokePlume.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

void SmokePlume::OnEnable() {
    elapsed_ = 0;
    Pose();
}

void SmokePlume::Update() {
    elapsed_ += Time::unscaledDeltaTime();
    Pose();
}

void SmokePlume::Pose() {
    const auto& puffs = transform->children();
    if (puffs.empty()) return;
    // A period of zero or less cannot serve as the divisor below, so it counts as one second.
    const float length = period > 0 ? period : 1.0f;
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        // With 4 puffs, a 3 s period and 1.5 s elapsed, puff 1 gets 0.5 + 0.25 = 0.75 and has made
        // 1 - 0.25 * 0.25 = 0.9375 of its climb.
        const float phase = std::fmod(elapsed_ / length + static_cast<float>(i) / static_cast<float>(puffs.size()), 1.0f);
        Transform* puff = puffs[i];
        // Quick off the wreck, slowing as it spreads.
        const float up = 1.0f - (1.0f - phase) * (1.0f - phase);
        const float k = static_cast<float>(i);
        const Vector3 wander{std::sin(k * 2.4f), 0.0f, std::cos(k * 1.7f)};
        // World up, whatever angle the wreck came to rest at.
        puff->position(transform->position() + Vec3::up * (rise * up) + (drift + wander * spread) * phase);
        puff->localScale(Vec3::one * Mathf::Lerp(startScale, endScale, phase));
        // A puff without a MeshRenderer still moves and swells.
        if (auto* look = puff->gameObject->GetComponent<MeshRenderer>()) look->material.color.a = startAlpha * (1.0f - phase);
    }
}

template <>
const bool ComponentTable<SmokePlume>::registered = ComponentRegistration<SmokePlume>("SmokePlume")
                            .Field("period", &SmokePlume::period)
                            .Field("rise", &SmokePlume::rise)
                            .Field("drift", &SmokePlume::drift)
                            .Field("spread", &SmokePlume::spread)
                            .Field("startScale", &SmokePlume::startScale)
                            .Field("endScale", &SmokePlume::endScale)
                            .Field("startAlpha", &SmokePlume::startAlpha)
                            .Commit();
