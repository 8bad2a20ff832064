#include "app/pilot/FlightAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/DeviceTilt.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/RescuedHandler.h"
#include "game/missions/TutorialHandler.h"
#include "game/controls/Joystick.h"
#include "game/controls/TiltInput.h"
#include "game/missions/HitBlastScript.h"
#include "game/missions/IsGroundedCheck.h"
#include "game/missions/LandingTriggerHandler.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/PlaneBody.h"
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
// The final approach: down kGlideDegrees towards a point kTouchdownInto
// metres inside the touchdown zone, steering at a point kFinalLookAhead
// metres ahead on that path; below kFlareHeight (m above touchdown) it
// eases the descent to kFlareDegrees, down to kFlareBelow metres under the
// touchdown height, so the flare ends on the ground rather than above it.
constexpr float kGlideDegrees = 5.0f;
constexpr float kTouchdownInto = 30.0f;
constexpr float kFinalLookAhead = 60.0f;
constexpr float kFlareHeight = 2.5f;
constexpr float kFlareDegrees = 4.0f;
constexpr float kFlareBelow = 1.5f;
// Down the glide path the aeroplane gains a little on the approach speed its
// landing handling holds level; in the flare it holds its height (above the
// touchdown zone) until the speed has fallen back under this, m/s.
constexpr float kFlareSpeed = 7.65f;
constexpr float kFinalMaxBank = 20.0f;      // degrees
constexpr float kFinalMaxDescent = 12.0f;   // degrees
constexpr float kLinedUp = 0.8f;            // cosine of the largest angle off the final that counts as lined up
constexpr float kFinalHeightGain = 0.3f;    // degrees of climb per metre below the path
constexpr float kFinalRollDamping = 1.0f;   // seconds: degrees of bank held off per degree per second of roll
constexpr float kFinalPitchDamping = 0.5f;  // seconds, likewise for pitch
constexpr float kFinalSteerShare = 0.5f;    // share of the cruise steering gains
constexpr float kRateDamping = 1.2f;        // seconds: degrees of bank held off per degree per second of turn
constexpr float kCourseRateDamping = 0.6f;  // seconds, likewise along a course of rings or gates
constexpr float kCrashDive = 30.0f;         // degrees, the steepest dive of a crash
constexpr float kLegLookAhead = 50.0f;      // m ahead on the line into a ring or balloon that it steers at
constexpr float kLegLookAheadSeconds = 1.6f;  // or as far as this much flight, for the fast aeroplanes
constexpr float kLegJoin = 40.0f;  // m: a ring or balloon left this close by starts the next line
constexpr float kTurnLeadSeconds = 1.3f;     // of flight before a ring, the turn towards the next begins
constexpr float kBalloonLeadSeconds = 1.0f;  // likewise before a balloon, closer together round their circle
constexpr float kDropDwell = 0.6f;        // real seconds before it presses a drop button that showed
// A full deflection is asked for past the end, so the stick's whole pixels
// and the tilt's clamp both land on exactly 1.
constexpr float kPastFull = 1.25f;

bool Untaken(const DingSoundHandler& ring) { return !ring.OnceHere && ring.gameObject->activeInHierarchy(); }

// GetComponentsInChildren, added to the end of `out` instead of a list of its own.
template <class T>
void AppendInChildren(const GameObject& g, std::vector<T*>& out) {
    if (!g.activeInHierarchy()) return;
    g.AppendComponents(out);
    for (const Transform* child : g.transform->children()) AppendInChildren(*child->gameObject, out);
}

float HeadingError(const Transform& plane, const Vector3& target) {
    Vector3 local = plane.InverseTransformDirection(target - plane.position());
    return std::atan2(local.x, local.z);  // radians, positive: to the right
}

// The same with the aeroplane's position and world-to-local rotation read once for many targets.
float HeadingError(const Quaternion& toPlane, const Vector3& here, const Vector3& target) {
    Vector3 local = toPlane * (target - here);
    return std::atan2(local.x, local.z);
}
}  // namespace


void FlightAutopilot::Engage() {
    courseIndex_ = 0;
    courseMarker_ = nullptr;
}

void FlightAutopilot::Disengage() {
    LetGo();
    if (tilting_) Input::SetAcceleration(Input::kRestingAcceleration);
    tilting_ = false;
    LiftGuideFinger();
    crashing_ = false;
    crashAimed_ = false;
}

bool FlightAutopilot::Crash() {
    crashing_ = true;
    crashAimed_ = false;
    return true;
}

bool FlightAutopilot::CurrentTarget(Vector3& position) const {
    position = target_;
    return hasTarget_;
}

void FlightAutopilot::Drive(float unscaledDeltaTime) {
    hasTarget_ = false;
    touchedUi_ = false;
    RefreshParts();
    WorkLandingGuide();
    GameHandler* gh = GameHandler::gh.get();
    if (gh) PressDropButton(*gh, unscaledDeltaTime);
    if (touchedUi_) RefreshParts();
    GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    auto* flight = plane ? plane->GetComponent<AeroplaneController>() : nullptr;
    auto* body = plane ? plane->GetComponent<Rigidbody>() : nullptr;
    if (!flight || !body || body->isKinematic() || !plane->activeInHierarchy()) {
        LetGo();
        return;
    }
    // The tutorial waits, frozen, for one direction held fully.
    if (GameObject* panel = gh->Tutorialbg.get(); panel && panel->activeInHierarchy())
        if (auto* tutorial = panel->GetComponent<TutorialHandler>()) {
            const auto awaited = tutorial->awaiting();
            if (awaited == TutorialHandler::Awaiting::StickDown) {
                Apply(*gh, {0, -kPastFull});
                return;
            }
            if (awaited == TutorialHandler::Awaiting::StickRight) {
                Apply(*gh, {kPastFull, 0});
                return;
            }
        }
    if (crashing_) {
        if (!crashAimed_) crashAimed_ = FindCrashTarget(*plane->transform);
        target_ = crashAim_;
        hasTarget_ = crashAimed_;
        Vector3 aim = crashAim_;
        if (!crashAimed_) aim = plane->transform->position() + Vec3::Normalized(plane->transform->forward() + Vec3::down) * 100.0f;
        Apply(*gh, Steer(*flight, aim, Mode::Crashing));
        return;
    }
    Vector3 target;
    Mode mode = Mode::Cruise;
    LevelHandler* level = gh->CurrentLevel();
    // Past the approach trigger the aeroplane has its slow landing handling:
    // an approach ring missed is left behind, and it lands.
    const bool approaching = level && level->isLandingLevel && ApproachBegun();
    const bool found = !approaching && FindTarget(*plane->transform, target);
    if (!found || chase_ == Chase::Other) hasLeg_ = false;
    if (!found) {
        if (level && level->isLandingLevel && FinalApproach(*flight, target)) {
            mode = Mode::Landing;
        } else {
            // Nothing left to chase: fly on, wings level, at the present height;
            // but a balloon level runs on until its clock ends, and straight on
            // leaves the balloons' circle for the hills round it: it flies to
            // and fro over the middle of the circle instead.
            target = plane->transform->position() + plane->transform->forward() * 200.0f;
            target.y = plane->transform->position().y;
            if (level && level->isTimerBaloonLevel) {
                ReadBalloons();
                Vector3 middle{0, 0, 0};
                for (const Balloon& b : balloons_) middle = middle + b.position;
                if (!balloons_.empty()) {
                    middle = middle / static_cast<float>(balloons_.size());
                    target = middle;
                    target.y = std::max(middle.y, plane->transform->position().y);
                }
            }
        }
    }
    target_ = target;
    hasTarget_ = true;
    if (mode == Mode::Landing) {
        extending_ = false;
        Apply(*gh, Steer(*flight, target, mode));
        return;
    }
    // A target close by and far off the nose lies inside the turning circle:
    // fly on straight to make room, then turn back to it.
    const float distance = Vec3::Distance(target, plane->transform->position());
    const float offNose = std::fabs(HeadingError(*plane->transform, target)) * Mathf::Rad2Deg;
    // Closer still, a smaller angle is enough: circling a target at the
    // side, the aeroplane would never close on it. (A balloon out of reach is
    // passed over for the next instead: FindTarget does not choose it.)
    // The last balloon left has no next to pass on to: it is flown round to
    // like any other target, or the aeroplane would circle it for ever.
    const bool passOn = chase_ == Chase::Balloon && !loneBalloon_;
    if (!passOn && distance < kTurnRoom && offNose > 75.0f) extending_ = true;
    if (chase_ == Chase::Ring && distance < kTurnRoom * 0.4f && offNose > 45.0f) extending_ = true;
    if (distance > kTurnRoom * 1.4f) extending_ = false;
    Vector3 aim = chase_ != Chase::Other ? AlongLeg(plane->transform->position(), target, flight->ForwardSpeed()) : target;
    // The last moment before a ring (or a balloon), the aim runs on past it towards the next,
    // so the turn there has begun as the aeroplane goes through.
    const float lead = flight->ForwardSpeed() * (chase_ == Chase::Ring ? kTurnLeadSeconds : kBalloonLeadSeconds);
    if (chase_ != Chase::Other && hasRingAfter_ && distance < lead)
        aim = target + Vec3::Normalized(ringAfter_ - target) * (lead - distance);
    if (extending_) {
        aim = plane->transform->position() + plane->transform->forward() * 200.0f;
        aim.y = target.y;
    }
    Apply(*gh, Steer(*flight, aim, mode));
}

void FlightAutopilot::PressDropButton(GameHandler& gh, float unscaledDeltaTime) {
    GameObject* button = gh.DropButton.get();
    if (!button || !button->activeInHierarchy()) {
        dropShownFor_ = 0;
        return;
    }
    dropShownFor_ += unscaledDeltaTime;
    if (dropShownFor_ < kDropDwell) return;
    if (EventSystem* events = EventSystem::current()) {
        events->Click(button);
        touchedUi_ = true;
    }
    dropShownFor_ = 0;
}

bool FlightAutopilot::Apply(GameHandler& gh, const Stick& value) {
    // The tilt scheme, when its group is the live one.
    tilts_.clear();
    for (const Ref<GameObject>& group : gh.tiltController)
        if (GameObject* g = group.get(); g && g->activeInHierarchy()) AppendInChildren(*g, tilts_);
    if (!tilts_.empty()) {
        LetGo();
        Tilt(tilts_, value);
        return true;
    }
    Joystick* stick = nullptr;
    for (const Ref<GameObject>& group : gh.joystickController)
        if (GameObject* g = group.get(); g && g->activeInHierarchy())
            if ((stick = g->GetComponentInChildren<Joystick>())) break;
    if (!stick)
        if (GameObject* controls = gh.MobileControls.get()) stick = controls->GetComponentInChildren<Joystick>();
    if (!stick) {
        LetGo();
        return false;
    }
    HoldStick(*stick, value);
    return true;
}

void FlightAutopilot::Tilt(const std::vector<TiltInput*>& inputs, const Stick& value) {
    // The attitude each input needs for its axis to read the stick's value:
    // value v at v * fullTiltAngle degrees, less what the input adds itself.
    float clockwise = 0, toward = 0;
    bool turned = false, tipped = false;
    for (TiltInput* input : inputs) {
        const std::string& axis = input->mapping.axisName;
        const bool roll = axis == "Horizontal" || axis == "Mouse X";
        const bool pitch = axis == "Vertical" || axis == "Mouse Y";
        if (!roll && !pitch) continue;
        const float v = Mathf::Clamp(roll ? value.x : value.y, -kPastFull, kPastFull);
        // The input knows the player's sensitivity and pitch inversion.
        if (input->tiltAroundAxis == TiltInput::AxisOptions::ForwardAxis && !turned) {
            clockwise = input->MeasuredAngleFor(v);
            turned = true;
        } else if (input->tiltAroundAxis == TiltInput::AxisOptions::SidewaysAxis && !tipped) {
            toward = input->MeasuredAngleFor(v);
            tipped = true;
        }
    }
    Input::SetAcceleration(DeviceTilt(toward, clockwise));
    tilting_ = true;
}

bool FlightAutopilot::ApproachBegun() const {
    for (LandingTriggerHandler* trigger : levelParts_.All<LandingTriggerHandler>())
        if (trigger->gameObject->activeInHierarchy() && trigger->once) return true;
    return false;
}

bool FlightAutopilot::FinalApproach(const AeroplaneController& flight, Vector3& target) const {
    GameHandler* gh = GameHandler::gh.get();
    LevelHandler* level = gh ? gh->CurrentLevel() : nullptr;
    IsGroundedCheck* zone = level ? levelParts_.FirstActive<IsGroundedCheck>() : nullptr;
    auto* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    if (!box) return false;
    const Transform& plane = *flight.transform;
    const Vector3 here = plane.position();

    // The zone's long axis is the landing direction; its floor is the surface landed on.
    Vector3 along = zone->transform->forward();
    along.y = 0;
    along = Vec3::Normalized(along);
    const Bounds area = box->bounds();
    const float surface = area.min().y;
    const float length = box->size().z * zone->transform->lossyScale().z;
    const Vector3 centre = zone->transform->TransformPoint(box->center());
    const Vector3 touchdown = centre - along * (length * 0.5f - kTouchdownInto);

    // How high the aeroplane's origin is with its wheels on the surface.
    float wheels = 2.0f;
    if (auto* probe = plane.gameObject->GetComponent<PlaneBody>(); probe && probe->PlaneCollider)
        wheels = probe->distanceToGround + PlaneBody::kProbeMargin;
    const float height = here.y - (surface + wheels);  // above touchdown

    // Abeam the aeroplane on the centreline, then ahead along it.
    const float toGo = Vec3::Dot(touchdown - here, along);
    const Vector3 abeam = touchdown - along * toGo;
    target = abeam + along * kFinalLookAhead;
    Vector3 nose = plane.forward();
    nose.y = 0;
    if (Vec3::Dot(Vec3::Normalized(nose), along) < kLinedUp) {
        // Not lined up yet (still turning onto the final): hold the height.
        target.y = here.y;
    } else if (height < kFlareHeight && flight.ForwardSpeed() > kFlareSpeed) {
        target.y = here.y;
    } else if (height < kFlareHeight) {
        // Flattening out: a gentle sink from where it is, down to a point
        // below the surface so that the wheels do meet it.
        target.y = std::min(here.y - kFinalLookAhead * std::tan(kFlareDegrees * Mathf::Deg2Rad),
                            surface + wheels - kFlareBelow);
    } else {
        const float pathAhead = std::max(toGo - kFinalLookAhead, 0.0f) * std::tan(kGlideDegrees * Mathf::Deg2Rad);
        target.y = surface + wheels + pathAhead;
    }
    return true;
}

bool FlightAutopilot::FindCrashTarget(const Transform& plane) {
    // The nearest obstacle round about at the aeroplane's own height, else
    // the ground ahead; aimed a little low, so the dive goes into it.
    const Vector3 here = plane.position();
    float nearest = std::numeric_limits<float>::max();
    constexpr int kBearings = 24;
    for (int i = 0; i < kBearings; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kBearings;
        const Vector3 dir{std::sin(a), -0.08f, std::cos(a)};
        RaycastHit hit;
        if (!Physics::Raycast(here, Vec3::Normalized(dir), hit, 3000.0f)) continue;
        if (!hit.collider || !hit.collider->GetComponent<HitBlastScript>()) continue;
        if (hit.distance < nearest) {
            nearest = hit.distance;
            crashAim_ = hit.point + Vec3::down * 10.0f;
        }
    }
    if (nearest < std::numeric_limits<float>::max()) return true;
    RaycastHit hit;
    if (Physics::Raycast(here, Vec3::Normalized(plane.forward() + Vec3::down), hit, 3000.0f)) {
        crashAim_ = hit.point;
        return true;
    }
    return false;
}

void FlightAutopilot::WorkLandingGuide() {
    GameHandler* gh = GameHandler::gh.get();
    LevelHandler* level = gh ? gh->CurrentLevel() : nullptr;
    EventSystem* events = EventSystem::current();
    if (!level || !events) {
        LiftGuideFinger();
        return;
    }
    for (LandingTriggerHandler* guide : levelParts_.All<LandingTriggerHandler>()) {
        if (!guide->gameObject->activeInHierarchy() || !guide->isTutorial || !guide->once) continue;
        // The lever: held on its handle and drawn down past the bottom of its track.
        if (GameObject* lever = guide->ThrottleSlider.get(); lever && lever->activeInHierarchy()) {
            Scrollbar* bar = nullptr;
            for (Transform* t = lever->transform; t && !bar; t = t->parent()) bar = t->gameObject->GetComponent<Scrollbar>();
            RectTransform* handle = bar ? bar->handleRect.get() : nullptr;
            auto* track = bar ? bar->GetComponent<RectTransform>() : nullptr;
            if (!handle || !track) continue;
            if (guideHeld_.get() != handle->gameObject) {
                LiftGuideFinger();
                guideAt_ = handle->ScreenPoint({0.5f, 0.5f});
                events->Press(guideAt_, kGuidePointer);
                touchedUi_ = true;
                guideHeld_ = handle->gameObject;
                return;
            }
            guideAt_ = {guideAt_.x, track->ScreenBounds().max().y + 40.0f};
            events->Move(guideAt_, kGuidePointer);
            touchedUi_ = true;
            return;
        }
        // The brakes, held while they show.
        if (GameObject* brakes = guide->BrakesButton.get(); brakes && brakes->activeInHierarchy()) {
            auto* rect = brakes->GetComponent<RectTransform>();
            if (!rect) continue;
            if (guideHeld_.get() != brakes) {
                LiftGuideFinger();
                guideAt_ = rect->ScreenPoint({0.5f, 0.5f});
                events->Press(guideAt_, kGuidePointer);
                touchedUi_ = true;
                guideHeld_ = brakes;
            }
            return;
        }
    }
    LiftGuideFinger();
}

void FlightAutopilot::LiftGuideFinger() {
    if (guideHeld_)
        if (EventSystem* events = EventSystem::current()) {
            events->Release(guideAt_, kGuidePointer);
            touchedUi_ = true;
        }
    guideHeld_ = nullptr;
}

void FlightAutopilot::RefreshParts() {
    GameHandler* gh = GameHandler::gh.get();
    LevelHandler* level = gh ? gh->CurrentLevel() : nullptr;
    const bool levelKept = !levelParts_.Refresh(level ? level->gameObject : nullptr);
    GameObject* rings = level ? level->RingsParent.get() : nullptr;
    const bool ringsInLevel = rings && rings->transform->IsChildOf(level->transform);
    if (!levelKept || !ringsInLevel || !ringParts_.Indexes(rings)) ringParts_.Refresh(rings);
    courseParts_.Refresh(level && level->isRaceLevel ? gh->RaceObject.get() : nullptr);
}

void FlightAutopilot::ReadBalloons() {
    balloons_.clear();
    const auto& all = levelParts_.All<BaloonCollectHandler>();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->gameObject->activeInHierarchy())
            balloons_.push_back({all[i], levelParts_.PositionOf<BaloonCollectHandler>(i)});
}

bool FlightAutopilot::FindTarget(const Transform& plane, Vector3& target) {
    GameHandler* gh = GameHandler::gh.get();
    LevelHandler* level = gh ? gh->CurrentLevel() : nullptr;
    if (!level) return false;
    const Vector3 here = plane.position();
    const Quaternion toPlane = Quat::Inverse(plane.rotation());  // what InverseTransformDirection turns by
    bool found = false;
    chase_ = Chase::Other;

    // Rings, drop targets and the rescue point, in child order; rescue
    // markers not yet revealed are passed over.
    hasRingAfter_ = false;
    if (GameObject* rings = level->RingsParent.get()) {
        const auto& children = rings->transform->children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            GameObject* go = children[i]->gameObject;
            if (found) {
                // The ring after the one chosen, to turn towards just before it.
                auto* after = go->activeInHierarchy() ? ringParts_.FirstActiveUnder<DingSoundHandler>(i) : nullptr;
                if (chase_ == Chase::Ring && after && Untaken(*after)) {
                    ringAfter_ = after->transform->position();
                    hasRingAfter_ = true;
                }
                break;
            }
            if (!go->activeInHierarchy()) continue;
            auto* ring = ringParts_.FirstActiveUnder<DingSoundHandler>(i);
            auto* drop = ringParts_.FirstActiveUnder<DropSuppliesScript>(i);
            auto* rescue = ringParts_.FirstActiveUnder<RescuedHandler>(i);
            Component* next = ring && Untaken(*ring) ? static_cast<Component*>(ring)
                              : drop && !drop->OnceHere ? static_cast<Component*>(drop)
                              : rescue && !rescue->OnceHere ? static_cast<Component*>(rescue)
                                                            : nullptr;
            if (next) {
                target = next->transform->position();
                found = true;
                chase_ = next == ring ? Chase::Ring : Chase::Other;
            }
        }
    }
    // A race: its course markers in order, then the finish gate.
    if (!found && level->isRaceLevel && gh->RaceObject) {
        GameObject* course = gh->RaceObject.get();
        const auto& markers = course->transform->children();
        while (courseIndex_ < static_cast<int>(markers.size())) {
            const auto at = static_cast<std::size_t>(courseIndex_);
            Transform* m = markers[at];
            Vector3 local = toPlane * (m->position() - here);
            bool finish = courseParts_.FirstActiveUnder<RaceEndHandler>(at) != nullptr;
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
            for (RaceEndHandler* gate : courseParts_.All<RaceEndHandler>())
                if (gate->gameObject->activeInHierarchy() && !gate->OnceHere) {
                    target = gate->transform->position();
                    found = true;
                    break;
                }
    }
    // Balloons in the order the level lays them out, skipping for now one that
    // lies behind (it comes round again: turning back for a balloon missed
    // costs as much as flying on round the course); the nearest when all do.
    if (!found) {
        ReadBalloons();
        float nearest = std::numeric_limits<float>::max();
        for (const Balloon& b : balloons_) {
            if (b.handler->OnceHere) continue;
            const Vector3 p = b.position;
            float d = Vec3::Distance(p, here);
            const float offNose = std::fabs(HeadingError(toPlane, here, p)) * Mathf::Rad2Deg;
            // Ahead: a far one close to the line of flight, a near one not so far
            // to the side that the aeroplane cannot turn onto it.
            if (offNose < (d > kTurnRoom ? 30.0f : 75.0f)) {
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
        chase_ = found ? Chase::Balloon : Chase::Other;
        loneBalloon_ = std::count_if(balloons_.begin(), balloons_.end(),
                                     [](const Balloon& b) { return !b.handler->OnceHere; }) == 1;
        // The one after it round the circle, to turn towards just before it.
        for (std::size_t i = 0; found && i < balloons_.size(); ++i) {
            if (balloons_[i].position != target) continue;
            for (std::size_t k = 1; k < balloons_.size(); ++k) {
                const Balloon& after = balloons_[(i + k) % balloons_.size()];
                if (after.handler->OnceHere) continue;
                ringAfter_ = after.position;
                hasRingAfter_ = true;
                break;
            }
            break;
        }
        // One lying on the way there comes first.
        for (const Balloon& b : balloons_) {
            if (!found || b.handler->OnceHere) continue;
            const Vector3 p = b.position;
            Vector3 local = toPlane * (p - here);
            float lateral = std::sqrt(local.x * local.x + local.y * local.y);
            if (local.z > 30.0f && lateral < kStarDetour && Vec3::Distance(p, here) + 20.0f < Vec3::Distance(target, here)) {
                target = p;
                break;
            }
        }
    }
    // A star lying on the way to the target comes first.
    const auto& stars = levelParts_.All<StarHandler>();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const StarHandler* star = stars[i];
        if (!star->gameObject->activeInHierarchy() || star->OnceHere) continue;
        Vector3 p = levelParts_.PositionOf<StarHandler>(i);
        Vector3 local = toPlane * (p - here);
        float lateral = std::sqrt(local.x * local.x + local.y * local.y);
        bool before = !found || Vec3::Distance(p, here) + 20.0f < Vec3::Distance(target, here);
        if (local.z > 30.0f && lateral < kStarDetour && before) {
            target = p;
            found = true;
            chase_ = Chase::Other;
            break;
        }
    }
    return found;
}

Vector3 FlightAutopilot::AlongLeg(const Vector3& here, const Vector3& target, float speed) {
    const float lookAhead = std::max(kLegLookAhead, speed * kLegLookAheadSeconds);
    if (!hasLeg_ || Vec3::Distance(target, legTo_) > 1.0f) {
        // Just past the last one, the line runs on from it; otherwise from here.
        legFrom_ = hasLeg_ && Vec3::Distance(here, legTo_) < kLegJoin ? legTo_ : here;
        legTo_ = target;
        hasLeg_ = true;
    }
    Vector3 line = legTo_ - legFrom_;
    line.y = 0;
    const float length = Vec3::Magnitude(line);
    if (length < 1.0f) return target;
    line = line / length;
    Vector3 from = here - legFrom_;
    from.y = 0;
    const float along = Vec3::Dot(from, line) + lookAhead;
    if (along >= length) return target;
    // The height too runs along the line: no dive at a point just ahead.
    Vector3 aim = legFrom_ + line * along;
    aim.y = legFrom_.y + (legTo_.y - legFrom_.y) * (along / length);
    return aim;
}

FlightAutopilot::Stick FlightAutopilot::Steer(const AeroplaneController& flight, const Vector3& target, Mode mode) const {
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
    // Slowed down for a landing the aeroplane turns far faster for its bank: gentler gains.
    const float gentle = mode == Mode::Landing ? kFinalSteerShare : 1.0f;
    // Along a course of rings or gates that turns at every one, a strong damping
    // holds the bank back for as long as the turn lasts and the aeroplane runs
    // wide of the next; circling for balloons, and slowed for a landing, the
    // stronger damping is what keeps it from swinging past.
    const bool onCourse = mode == Mode::Cruise && chase_ != Chase::Balloon;
    const float rateDamping = onCourse ? kCourseRateDamping : kRateDamping;
    float bank = (heading * 1.4f + local.x * 1.2f * near - turnRate * rateDamping) * gentle;
    const float maxBank = mode == Mode::Landing ? kFinalMaxBank : kMaxBankDegrees;
    bank = Mathf::Clamp(bank, -maxBank, maxBank);

    // Climb or descend along the line to the target's height; a banked
    // aeroplane sinks, so ask for a little more nose-up in a turn.
    // Slowed down for a landing the path answers late: a softer pull on the height error.
    // Balloons hang at one height round their circle, close together: the
    // pull on the height error does not fade with the distance to the next.
    const float heightGain = mode == Mode::Landing    ? kFinalHeightGain
                             : chase_ == Chase::Balloon ? 0.8f
                                                        : 0.8f * near;
    float climb = std::atan2(to.y, std::max(flat, 1.0f)) * Mathf::Rad2Deg + to.y * heightGain;
    climb += std::fabs(bank) * 0.3f;
    if (mode == Mode::Cruise) {
        if (flight.Altitude() < kSafeAltitude) climb = std::max(climb, kMaxClimbDegrees);
        // Look ahead along the flight path for rising ground.
        RaycastHit hit;
        Vector3 ahead = Vec3::Normalized(plane.forward() + Vector3(0, -0.25f, 0));
        if (Physics::Raycast(here + plane.forward() * 10.0f, ahead, hit, 150.0f)) climb = kMaxClimbDegrees;
    }
    if (mode == Mode::Landing)
        climb = Mathf::Clamp(climb, -kFinalMaxDescent, kMaxClimbDegrees);
    else if (mode == Mode::Crashing)
        climb = Mathf::Clamp(climb, -kCrashDive, kMaxClimbDegrees);
    else
        climb = Mathf::Clamp(climb, -kMaxClimbDegrees, kMaxClimbDegrees);

    if (mode == Mode::Landing) {
        // Slow, the airflow barely damps the aeroplane's roll and pitch: lean
        // against each swing as it starts, the way a pilot would.
        if (auto* body = plane.gameObject->GetComponent<Rigidbody>()) {
            const Vector3 spin = body->angularVelocity() * Mathf::Rad2Deg;
            // A right roll turns the nose's up towards the right: its rate along the nose is negative.
            bank += Vec3::Dot(spin, plane.forward()) * kFinalRollDamping;
            climb += Vec3::Dot(spin, plane.right()) * kFinalPitchDamping;
        }
    }

    Stick s;
    s.x = Mathf::Clamp(bank / kStickFullDegrees, -1.0f, 1.0f);
    // The stick pushed forward (positive) puts the nose down.
    s.y = Mathf::Clamp(-climb / kStickFullDegrees, -1.0f, 1.0f);
    return s;
}

void FlightAutopilot::HoldStick(Joystick& stick, const Stick& value) {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    // A stick switched off and on again (a scheme applied) has dropped the finger.
    const PointerEventData* press = events->PointerData(kPointer);
    if (held_.get() != &stick || !press || press->pointerPress.get() != stick.gameObject) {
        LetGo();
        auto* rect = stick.GetComponent<RectTransform>();
        if (!rect) return;
        pressAt_ = rect->screenPosition();
        events->Press(pressAt_, kPointer);
        held_ = &stick;
    }
    const float range = static_cast<float>(stick.MovementRange);
    // Where the knob must go for the axes to read the values under the player's settings.
    const Vector2 deflection = Joystick::DeflectionFor({value.x, value.y});
    // Screen pixels run y down; the stick's own up is y up.
    Vector2 finger{pressAt_.x + deflection.x * range, pressAt_.y - deflection.y * range};
    events->Move(finger, kPointer);
}

void FlightAutopilot::LetGo() {
    if (held_) {
        if (EventSystem* events = EventSystem::current()) events->Release(pressAt_, kPointer);
    }
    held_ = nullptr;
}
