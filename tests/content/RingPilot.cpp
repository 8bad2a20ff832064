#include "tests/content/RingPilot.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/controls/AeroplaneUserControl2Axis.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/RaceEndHandler.h"
#include "game/controls/VirtualInputManager.h"

bool RingPilot::Taken(GameObject& target) {
    if (auto* ring = target.GetComponent<DingSoundHandler>()) return ring->OnceHere;
    if (auto* balloon = target.GetComponent<BaloonCollectHandler>()) return balloon->OnceHere;
    if (auto* finish = target.GetComponent<RaceEndHandler>()) return finish->OnceHere;
    return false;
}

GameObject* RingPilot::Current() {
    GameObject* flying = plane.get();
    while (next_ < targets.size()) {
        GameObject* target = targets[next_].get();
        if (!target || Taken(*target)) {
            ++next_;
            continue;
        }
        if (flying) {
            const Vector3 local = flying->transform->InverseTransformPoint(target->transform->position());
            if (local.z < -8.0f) {  // flown past without taking it
                ++missed;
                ++next_;
                continue;
            }
        }
        return target;
    }
    return nullptr;
}

void RingPilot::FixedUpdate() {
    GameObject* flying = plane.get();
    if (!flying) return;
    const Vector3 at = flying->transform->position();
    if (!started_) {
        legStart_ = at;
        started_ = true;
    }
    const std::size_t before = next_;
    GameObject* target = Current();
    if (next_ != before && next_ > 0 && next_ - 1 < targets.size())
        if (GameObject* passed = targets[next_ - 1].get()) legStart_ = passed->transform->position();
    const auto* control = flying->GetComponent<AeroplaneUserControl2Axis>();
    const auto* body = flying->GetComponent<Rigidbody>();
    if (!target || !control || !body) {
        VirtualInputManager::SetAxis("Horizontal", 0);
        VirtualInputManager::SetAxis("Vertical", 0);
        return;
    }

    // Follow the straight leg from the last target to this one, aiming at a
    // point `lead` metres further along the course than the aeroplane is; near
    // the end of a leg that point lies on the next one, so turns start early.
    const Vector3 end = target->transform->position();
    Vector3 leg = end - legStart_;
    const float length = Mathf::Max(Vec3::Magnitude(leg), 1.0f);
    leg /= length;
    const float along = Vec3::Dot(at - legStart_, leg);
    Vector3 carrot = legStart_ + leg * Mathf::Min(along + lead, length);
    const float beyond = along + lead - length;
    if (beyond > 0) {
        GameObject* after = next_ + 1 < targets.size() ? targets[next_ + 1].get() : nullptr;
        Vector3 onward = after ? Vec3::Normalized(after->transform->position() - end) : leg;
        carrot = end + onward * beyond;
    }
    const Vector3 to = carrot - at;

    const Vector3 velocity = body->velocity();
    Vector3 forward = flying->transform->forward();
    forward.y = 0;
    // Signed heading error, degrees, positive with the aim point to the right;
    // the turn rate damps it so the aeroplane does not weave.
    const float error = Mathf::Rad2Deg * std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z);
    const float turnRate = Mathf::Rad2Deg * body->angularVelocity().y;
    const float bank = Mathf::Clamp(1.1f * error - 0.45f * turnRate, -maxBank, maxBank);
    VirtualInputManager::SetAxis("Horizontal", bank / control->maxRollAngle);

    // Climb or sink to the leg's height at the aim point, correcting what the turn costs.
    const float speed = Mathf::Max(Vec3::Magnitude(velocity), 5.0f);
    const float ahead = Mathf::Max(std::sqrt(to.x * to.x + to.z * to.z), 20.0f);
    const float wantedClimb = to.y * speed / ahead;  // m/s
    const float slope = Mathf::Rad2Deg * std::asin(Mathf::Clamp(wantedClimb / speed, -0.5f, 0.5f));
    const float noseUp = Mathf::Clamp(slope + 2.0f * (wantedClimb - velocity.y), -20.0f, 25.0f);
    VirtualInputManager::SetAxis("Vertical", -noseUp / control->maxPitchAngle);
}
