#include "game/presentation/FollowCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/play/GameHandler.h"

namespace {
// The share of the way to close in one frame of dt seconds at `rate` per
// second: the same convergence at any frame rate.
float Approach(float rate, float dt) { return 1.0f - std::exp(-Mathf::Max(rate, 0.0f) * dt); }

Vector3 Unit(const Vector3& v, const Vector3& fallback) {
    const Vector3 n = Vec3::Normalized(v);
    return n == Vec3::zero ? fallback : n;
}

// The direction part of the way from `from` to `to`; `fallback` where they cancel out.
Vector3 Blend(const Vector3& from, const Vector3& to, float t, const Vector3& fallback) {
    return Unit(from + (to - from) * t, fallback);
}
}  // namespace

Transform* FollowCamera::CurrentTarget() const {
    if (Transform* t = target.get()) return t;
    if (GameHandler* gh = GameHandler::gh.get())
        if (GameObject* plane = gh->CurrentPlane()) return plane->transform;
    return nullptr;
}

void FollowCamera::Start() { Snap(); }

void FollowCamera::Snap() {
    Transform* followed = CurrentTarget();
    following_ = followed;
    if (!followed) return;
    heading_ = Unit(followed->forward(), Vec3::forward);
    up_ = Blend(Vec3::up, followed->up(), Mathf::Clamp01(bankFollow), Vec3::up);
    Place(*followed);
}

void FollowCamera::LateUpdate() {
    Transform* followed = CurrentTarget();
    if (!followed) return;
    if (followed != following_.get()) {
        Snap();
        return;
    }
    const float k = Approach(turnSpeed, Time::deltaTime());
    heading_ = Blend(heading_, followed->forward(), k, heading_);
    const Vector3 leanUp = Blend(Vec3::up, followed->up(), Mathf::Clamp01(bankFollow), Vec3::up);
    up_ = Blend(up_, leanUp, k, up_);
    Place(*followed);
}

void FollowCamera::Place(const Transform& followed) {
    const Vector3 at = followed.position();
    const Vector3 position = at - heading_ * distance + Vec3::up * height;
    const Vector3 aim = at + heading_ * lookAhead - position;
    transform->position(position);
    // Looking straight along the lean (a vertical climb) leaves no horizon: keep the last rotation.
    if (Vec3::SqrMagnitude(Vec3::Cross(Vec3::Normalized(aim), up_)) < 1e-6f) return;
    transform->rotation(Quat::LookRotation(aim, up_));
}

template <>
const bool ComponentTable<FollowCamera>::registered = ComponentRegistration<FollowCamera>("FollowCamera")
                            .Field("target", &FollowCamera::target)
                            .Field("distance", &FollowCamera::distance)
                            .Field("height", &FollowCamera::height)
                            .Field("lookAhead", &FollowCamera::lookAhead)
                            .Field("turnSpeed", &FollowCamera::turnSpeed)
                            .Field("bankFollow", &FollowCamera::bankFollow)
                            .Op("Snap", &FollowCamera::Snap)
                            .Commit();
