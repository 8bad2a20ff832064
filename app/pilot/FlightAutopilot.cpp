#include "app/pilot/FlightAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSoundHandler.h"
#include "game/controls/Joystick.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/RaceEndHandler.h"
#include "game/missions/StarHandler.h"
#include "game/play/GameHandler.h"

namespace {
constexpr float kStickFullDegrees = 80.0f;  // the bank or pitch a full stick asks for
constexpr float kMaxBankDegrees = 40.0f;
constexpr float kMaxClimbDegrees = 20.0f;
constexpr float kSafeAltitude = 25.0f;  // pull up below this height above the ground
constexpr float kStarDetour = 12.0f;    // a star this close to the line ahead is worth taking
constexpr float kTurnRoom = 160.0f;     // closer than this, a target far off the nose is circled, not reached

bool Untaken(const DingSoundHandler& ring) { return !ring.OnceHere && ring.gameObject->activeInHierarchy(); }

float HeadingError(const Transform& plane, const Vector3& target) {
    Vector3 local = plane.InverseTransformDirection(target - plane.position());
    return std::atan2(local.x, local.z);  // radians, positive: to the right
}
}  // namespace


void FlightAutopilot::Engage() {
    courseIndex_ = 0;
    courseMarker_ = nullptr;
}

void FlightAutopilot::Disengage() { LetGo(); }

bool FlightAutopilot::CurrentTarget(Vector3& position) const {
    position = target_;
    return hasTarget_;
}

void FlightAutopilot::Drive(float) {
    hasTarget_ = false;
    GameHandler* gh = GameHandler::gh.get();
    GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    auto* flight = plane ? plane->GetComponent<AeroplaneController>() : nullptr;
    auto* body = plane ? plane->GetComponent<Rigidbody>() : nullptr;
    if (!flight || !body || body->isKinematic() || !plane->activeInHierarchy()) {
        LetGo();
        return;
    }
    Joystick* stick = nullptr;
    for (const Ref<GameObject>& group : gh->joystickController)
        if (GameObject* g = group.get(); g && g->activeInHierarchy())
            if ((stick = g->GetComponentInChildren<Joystick>())) break;
    if (!stick)
        if (GameObject* controls = gh->MobileControls.get()) stick = controls->GetComponentInChildren<Joystick>();
    if (!stick) {
        LetGo();
        return;
    }
    Vector3 target;
    if (!FindTarget(*plane->transform, target)) {
        // Nothing left to chase: fly on, wings level, at the present height.
        target = plane->transform->position() + plane->transform->forward() * 200.0f;
        target.y = plane->transform->position().y;
    }
    // A target close by and far off the nose lies inside the turning circle:
    // fly on straight to make room, then turn back to it.
    const float distance = Vec3::Distance(target, plane->transform->position());
    const float offNose = std::fabs(HeadingError(*plane->transform, target)) * Mathf::Rad2Deg;
    if (distance < kTurnRoom && offNose > 75.0f) extending_ = true;
    if (distance > kTurnRoom * 1.4f) extending_ = false;
    target_ = target;
    hasTarget_ = true;
    Vector3 aim = target;
    if (extending_) {
        aim = plane->transform->position() + plane->transform->forward() * 200.0f;
        aim.y = target.y;
    }
    Stick st = Steer(*flight, aim);
    HoldStick(*stick, st);
}

bool FlightAutopilot::FindTarget(const Transform& plane, Vector3& target) {
    GameHandler* gh = GameHandler::gh.get();
    LevelHandler* level = gh ? gh->CurrentLevel() : nullptr;
    if (!level) return false;
    const Vector3 here = plane.position();
    bool found = false;

    // Rings in child order.
    if (GameObject* rings = level->RingsParent.get()) {
        for (Transform* child : rings->transform->children()) {
            auto* ring = child->gameObject->GetComponentInChildren<DingSoundHandler>();
            if (ring && Untaken(*ring)) {
                target = ring->transform->position();
                found = true;
                break;
            }
        }
    }
    // A race: its course markers in order, then the finish gate.
    if (!found && level->isRaceLevel && gh->RaceObject) {
        GameObject* course = gh->RaceObject.get();
        const auto& markers = course->transform->children();
        while (courseIndex_ < static_cast<int>(markers.size())) {
            Transform* m = markers[static_cast<std::size_t>(courseIndex_)];
            Vector3 local = plane.InverseTransformDirection(m->position() - here);
            bool finish = m->gameObject->GetComponentInChildren<RaceEndHandler>() != nullptr;
            // A marker is passed once it lies behind the aeroplane.
            if (!finish && local.z < 0.0f && Vec3::Magnitude(local) < 120.0f) {
                ++courseIndex_;
                continue;
            }
            target = m->position();
            found = true;
            break;
        }
        if (!found)
            for (RaceEndHandler* gate : course->GetComponentsInChildren<RaceEndHandler>())
                if (!gate->OnceHere) {
                    target = gate->transform->position();
                    found = true;
                    break;
                }
    }
    // Balloons in the order the level lays them out, skipping for now one that
    // lies close behind (it comes round again); the nearest when all do.
    if (!found) {
        auto balloons = level->gameObject->GetComponentsInChildren<BaloonCollectHandler>();
        float nearest = std::numeric_limits<float>::max();
        for (BaloonCollectHandler* b : balloons) {
            if (b->OnceHere) continue;
            Vector3 p = b->transform->position();
            float d = Vec3::Distance(p, here);
            if (std::fabs(HeadingError(plane, p)) * Mathf::Rad2Deg < 100.0f || d > 250.0f) {
                target = p;
                found = true;
                break;
            }
            if (d < nearest) {
                nearest = d;
                target = p;
            }
        }
        found = found || nearest < std::numeric_limits<float>::max();
        // One lying on the way there comes first.
        for (BaloonCollectHandler* b : balloons) {
            if (!found || b->OnceHere) continue;
            Vector3 p = b->transform->position();
            Vector3 local = plane.InverseTransformDirection(p - here);
            float lateral = std::sqrt(local.x * local.x + local.y * local.y);
            if (local.z > 30.0f && lateral < kStarDetour && Vec3::Distance(p, here) + 20.0f < Vec3::Distance(target, here)) {
                target = p;
                break;
            }
        }
    }
    // A star lying on the way to the target comes first.
    for (StarHandler* star : level->gameObject->GetComponentsInChildren<StarHandler>()) {
        if (star->OnceHere) continue;
        Vector3 p = star->transform->position();
        Vector3 local = plane.InverseTransformDirection(p - here);
        float lateral = std::sqrt(local.x * local.x + local.y * local.y);
        bool before = !found || Vec3::Distance(p, here) + 20.0f < Vec3::Distance(target, here);
        if (local.z > 30.0f && lateral < kStarDetour && before) {
            target = p;
            found = true;
            break;
        }
    }
    return found;
}

FlightAutopilot::Stick FlightAutopilot::Steer(const AeroplaneController& flight, const Vector3& target) const {
    const Transform& plane = *flight.transform;
    const Vector3 here = plane.position();
    const Vector3 to = target - here;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);

    // Bank into the turn, more for a bigger heading error, and level out near the line.
    // The turn rate damps the bank so the nose settles on the target instead of swinging past it.
    float heading = HeadingError(plane, target) * Mathf::Rad2Deg;
    float turnRate = 0.0f;  // degrees per second, positive to the right
    if (auto* body = plane.gameObject->GetComponent<Rigidbody>()) turnRate = body->angularVelocity().y * Mathf::Rad2Deg;
    // Close in, a few metres to the side matter more than the angle they make.
    Vector3 local = plane.InverseTransformDirection(to);
    float near = Mathf::Clamp01(1.0f - flat / 250.0f);
    float bank = heading * 1.4f + local.x * 1.2f * near - turnRate * 1.2f;
    bank = Mathf::Clamp(bank, -kMaxBankDegrees, kMaxBankDegrees);

    // Climb or descend along the line to the target's height; a banked
    // aeroplane sinks, so ask for a little more nose-up in a turn.
    float climb = std::atan2(to.y, std::max(flat, 1.0f)) * Mathf::Rad2Deg + to.y * 0.8f * near;
    climb += std::fabs(bank) * 0.3f;
    if (flight.Altitude() < kSafeAltitude) climb = std::max(climb, kMaxClimbDegrees);
    // Look ahead along the flight path for rising ground.
    RaycastHit hit;
    Vector3 ahead = Vec3::Normalized(plane.forward() + Vector3(0, -0.25f, 0));
    if (Physics::Raycast(here + plane.forward() * 10.0f, ahead, hit, 150.0f)) climb = kMaxClimbDegrees;
    climb = Mathf::Clamp(climb, -kMaxClimbDegrees, kMaxClimbDegrees);

    Stick s;
    s.x = Mathf::Clamp(bank / kStickFullDegrees, -1.0f, 1.0f);
    // The stick pushed forward (positive) puts the nose down.
    s.y = Mathf::Clamp(-climb / kStickFullDegrees, -1.0f, 1.0f);
    return s;
}

void FlightAutopilot::HoldStick(Joystick& stick, const Stick& value) {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    if (held_.get() != &stick) {
        LetGo();
        auto* rect = stick.GetComponent<RectTransform>();
        if (!rect) return;
        pressAt_ = rect->screenPosition();
        events->Press(pressAt_, kPointer);
        held_ = &stick;
    }
    const float range = static_cast<float>(stick.MovementRange);
    // Screen pixels run y down; the stick's own up is y up.
    Vector2 finger{pressAt_.x + value.x * range, pressAt_.y - value.y * range};
    events->Move(finger, kPointer);
}

void FlightAutopilot::LetGo() {
    if (held_) {
        if (EventSystem* events = EventSystem::current()) events->Release(pressAt_, kPointer);
    }
    held_ = nullptr;
}
