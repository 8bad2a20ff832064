/*
 * Animates the child sparks from a single clock. OnEnable records their directions, winds the
 * clock back by the delay and places the object; Update then advances the clock and turns it into
 * a phase for Pose. Pose computes position, scale and alpha from that phase alone, so nothing
 * builds up from frame to frame.
 */
#include "game/presentation/Fireworks.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/GameHandler.h"

void Fireworks::OnEnable() {
    // Taken only once, because Pose overwrites the children's local positions and a later reading
    // would include the sinking.
    if (directions_.empty()) {
        for (Transform* child : transform->children()) {
            Vector3 d = Vec3::Normalized(child->localPosition());
            // A child at the very centre has no direction of its own and flies straight up.
            directions_.push_back(d == Vec3::zero ? Vec3::up : d);
        }
    }
    elapsed_ = -delay;
    PlaceAtAnchor();
    Pose(elapsed_ < 0 ? -1.0f : 0.0f);
}

void Fireworks::Update() {
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ < 0) {
        Pose(-1);
        return;
    }
    const float length = period > 0 ? period : 1.0f;
    // Phase within the current burst: with a period of 1.2, an elapsed time of 3.0 leaves 0.6,
    // which gives 0.5.
    Pose(std::fmod(elapsed_, length) / length);
}

void Fireworks::PlaceAtAnchor() {
    Transform* at = anchor.get();
    if (!at)
        if (GameHandler* gh = GameHandler::gh.get())
            if (GameObject* plane = gh->CurrentPlane()) at = plane->transform;
    if (!at) return;
    Vector3 heading = at->forward();
    heading.y = 0;
    // An aeroplane pointing straight up or down has no level heading left, so world forward stands
    // in.
    if (Vec3::SqrMagnitude(heading) < 1e-6f) heading = Vec3::forward;
    const Quaternion frame = Quat::LookRotation(Vec3::Normalized(heading), Vec3::up);
    transform->position(at->position() + frame * offset);
    transform->rotation(frame);
}

void Fireworks::Pose(float t) {
    const auto& children = transform->children();
    // The second bound leaves alone children that were added after the directions were taken.
    for (std::size_t i = 0; i < children.size() && i < directions_.size(); ++i) {
        Transform* spark = children[i];
        if (t < 0) {
            spark->localScale(Vec3::zero);
            continue;
        }
        const float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast at first, slowing as it spreads
        // With the defaults, t = 0.5 gives out = 0.75: the spark is 11.25 m out and has sunk 1 m.
        spark->localPosition(directions_[i] * (radius * out) + Vec3::down * (fall * t * t));
        spark->localScale(Vec3::one * (sparkScale * (0.3f + 0.7f * std::sin(Mathf::PI * t))));
        if (auto* look = spark->gameObject->GetComponent<MeshRenderer>()) look->material.color.a = 1.0f - t;
    }
}

template <>
const bool ComponentTable<Fireworks>::registered = ComponentRegistration<Fireworks>("Fireworks")
                            .Field("anchor", &Fireworks::anchor)
                            .Field("offset", &Fireworks::offset)
                            .Field("period", &Fireworks::period)
                            .Field("delay", &Fireworks::delay)
                            .Field("radius", &Fireworks::radius)
                            .Field("fall", &Fireworks::fall)
                            .Field("sparkScale", &Fireworks::sparkScale)
                            .Commit();
