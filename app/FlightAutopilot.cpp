#include "app/FlightAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/BaloonCollectHandler.h"
#include "game/flight/DingSoundHandler.h"
#include "game/flight/Joystick.h"
#include "game/flight/LevelHandler.h"
#include "game/flight/RaceEndHandler.h"
#include "game/flight/StarHandler.h"
#include "game/play/GameHandler.h"

namespace {
constexpr float kStickFullDegrees = 80.0f;  // the bank or pitch a full stick asks for
constexpr float kMaxBankDegrees = 50.0f;
constexpr float kMaxClimbDegrees = 20.0f;
constexpr float kSafeAltitude = 25.0f;  // pull up below this height above the ground
constexpr float kStarDetour = 45.0f;    // a star this close to the way is worth taking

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
    target_ = target;
    hasTarget_ = true;
    HoldStick(*stick, Steer(*flight, target));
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
    // Balloons: the nearest untaken one, counting the turn it needs.
    if (!found) {
        float best = std::numeric_limits<float>::max();
        for (BaloonCollectHandler* b : level->gameObject->GetComponentsInChildren<BaloonCollectHandler>()) {
            if (b->OnceHere) continue;
            Vector3 p = b->transform->position();
            float cost = Vec3::Distance(p, here) * (1.0f + std::fabs(HeadingError(plane, p)));
            if (cost < best) {
                best = cost;
                target = p;
                found = true;
            }
        }
    }
    // A star lying close to the way to the target comes first.
    for (StarHandler* star : level->gameObject->GetComponentsInChildren<StarHandler>()) {
        if (star->OnceHere) continue;
        Vector3 p = star->transform->position();
        Vector3 local = plane.InverseTransformDirection(p - here);
        float lateral = std::sqrt(local.x * local.x + local.y * local.y);
        bool onTheWay = !found || Vec3::Distance(p, here) < Vec3::Distance(target, here);
        if (local.z > 20.0f && lateral < kStarDetour && local.z > 2.0f * lateral && onTheWay) {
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
    float heading = HeadingError(plane, target) * Mathf::Rad2Deg;
    float bank = Mathf::Clamp(heading * 1.6f, -kMaxBankDegrees, kMaxBankDegrees);

    // Climb or descend along the line to the target's height; a banked
    // aeroplane sinks, so ask for a little more nose-up in a turn.
    float climb = std::atan2(to.y, std::max(flat, 1.0f)) * Mathf::Rad2Deg;
    climb += std::fabs(bank) * 0.12f;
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
