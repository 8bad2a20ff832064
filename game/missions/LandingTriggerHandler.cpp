/*
 * Gives the flight model its landing values when the aeroplane enters and, in a tutorial, leads
 * the player through throttle and brakes. OnTriggerEnter starts GuidedLanding and then calls
 * WriteLandingValues, so the values are in place before the guide's first wait is over. The guide
 * slows the whole world through the global time scale and has to set it back to 1 itself. It
 * learns of the touchdown from the PlaneBody of the controller's current aeroplane, not from
 * `Player`.
 */
#include "game/missions/LandingTriggerHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/PlaneBody.h"
#include "game/play/GameHandler.h"

namespace {
// An empty reference is passed over, so the guide runs on even where part of its interface is not
// set.
void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

// The scroll bar on the object or on its nearest parent that has one.
Scrollbar* ScrollbarAtOrAbove(GameObject* go) {
    // A null `go` starts the climb with a null transform, so the loop is skipped and the result is
    // null.
    for (Transform* t = go ? go->transform : nullptr; t; t = t->parent())
        if (auto* bar = t->gameObject->GetComponent<Scrollbar>()) return bar;
    return nullptr;
}

// Gives null when the controller, its aeroplane or the probe is missing. Nothing is cached, so a
// caller that polls it follows a change of aeroplane.
PlaneBody* CurrentPlaneBody() {
    GameHandler* gh = GameHandler::gh.get();
    GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    return plane ? plane->GetComponent<PlaneBody>() : nullptr;
}
}  // namespace

void LandingTriggerHandler::OnTriggerEnter(Collider& other) {
    if (once || !other.CompareTag("Player")) return;
    // One trigger may carry a handler per aeroplane, each with that aeroplane's values.
    Rigidbody* body = other.attachedRigidbody();
    // The collider that enters may sit on a child object, so the object of its rigidbody is what
    // is compared with `Player`. Without a rigidbody the collider's own object is used.
    if (Player && (body ? body->gameObject : other.gameObject) != Player.get()) return;
    // Set only after the `Player` test, so the entry of a different aeroplane leaves this handler
    // armed.
    once = true;
    if (isTutorial) StartCoroutine(GuidedLanding());
    WriteLandingValues();
}

// Writes the whole set or, when `Player` has no flight model, none of it. The trigger counts as
// fired in both cases, because `once` is set before this call.
void LandingTriggerHandler::WriteLandingValues() {
    GameObject* plane = Player.get();
    auto* flight = plane ? plane->GetComponent<AeroplaneController>() : nullptr;
    if (!flight) {
        Debug::LogWarning("landing trigger '" + gameObject->Path() + "' has no aeroplane with a flight model in Player");
        return;
    }
    flight->m_MaxEnginePower = Max_Engine_Power;
    flight->m_Lift = Lift;
    flight->m_ZeroLiftSpeed = Zero_Lift_Speed;
    flight->m_RollEffect = Roll_Effect;
    flight->m_PitchEffect = Pith_Effect;
    flight->m_YawEffect = Yaw_Effect;
    flight->m_BankedTurnEffect = Banked_Turn_Effect;
    flight->m_AerodynamicEffect = Aerodynamic_Effect;
    flight->m_AutoTurnPitch = Auto_Turn_Pitch;
    flight->m_AutoRollLevel = Auto_Roll_Level;
    flight->m_AutoPitchLevel = Auto_Pitch_Level;
    flight->m_AirBrakesEffect = Air_Brakes_Effect;
    flight->m_ThrottleChangeSpeed = Throttle_Change_Speed;
    flight->m_DragIncreaseFactor = Drag_Increase_Factor;
}

Routine LandingTriggerHandler::GuidedLanding() {
    co_await WaitForSeconds(1.5);

    SetActive(BgUi, true);
    SetActive(ThrottleSlider, true);
    // At 0.0001 one game second lasts 10,000 real seconds, so the wait that follows hangs on a
    // condition and not on a number of scaled seconds.
    Time::timeScale(kFrozenTimeScale);
    const Ref<Scrollbar> throttle = ScrollbarAtOrAbove(ThrottleSlider.get());
    SetActive(throttleSliderText, true);
    if (throttle) {
        // A scroll bar destroyed during the wait also ends it, since nobody could pull it down any
        // more and time would stay slowed. A value of 0.04 passes, 0.05 does not.
        co_await WaitUntil([throttle] { return !throttle || throttle->value() < kThrottleDown; });
    } else {
        // Nothing to pull: the world would stay frozen for good.
        Debug::LogWarning("guided landing '" + gameObject->Path() + "' has no throttle scroll bar; it goes on at once");
    }

    // Normal time has to return before the next wait, or the aeroplane would hardly move towards
    // the ground.
    Time::timeScale(1);
    SetActive(ThrottleSlider, false);
    SetActive(BgUi, false);
    SetActive(throttleSliderText, false);

    if (!CurrentPlaneBody())
        Debug::LogWarning("the aeroplane has no PlaneBody: the guided landing never sees it touch down");
    // The probe is fetched anew at each check, so one that appears after the warning above, or one
    // on another aeroplane, can still end the wait.
    co_await WaitUntil([] {
        PlaneBody* probe = CurrentPlaneBody();
        return probe && probe->isGrounded;
    });

    SetActive(BgUi, true);
    SetActive(BrakesButton, true);
    SetActive(brakeText, true);
    co_await WaitForSeconds(2.5);
    SetActive(brakeText, false);
    SetActive(BrakesButton, false);
    SetActive(BgUi, false);
}

template <>
const bool ComponentTable<LandingTriggerHandler>::registered = ComponentRegistration<LandingTriggerHandler>("LandingTriggerHandler")
                            .Field("isTutorial", &LandingTriggerHandler::isTutorial)
                            .Field("Player", &LandingTriggerHandler::Player)
                            .Field("Max_Engine_Power", &LandingTriggerHandler::Max_Engine_Power)
                            .Field("Lift", &LandingTriggerHandler::Lift)
                            .Field("Zero_Lift_Speed", &LandingTriggerHandler::Zero_Lift_Speed)
                            .Field("Roll_Effect", &LandingTriggerHandler::Roll_Effect)
                            .Field("Pith_Effect", &LandingTriggerHandler::Pith_Effect)
                            .Field("Yaw_Effect", &LandingTriggerHandler::Yaw_Effect)
                            .Field("Banked_Turn_Effect", &LandingTriggerHandler::Banked_Turn_Effect)
                            .Field("Aerodynamic_Effect", &LandingTriggerHandler::Aerodynamic_Effect)
                            .Field("Auto_Turn_Pitch", &LandingTriggerHandler::Auto_Turn_Pitch)
                            .Field("Auto_Roll_Level", &LandingTriggerHandler::Auto_Roll_Level)
                            .Field("Auto_Pitch_Level", &LandingTriggerHandler::Auto_Pitch_Level)
                            .Field("Air_Brakes_Effect", &LandingTriggerHandler::Air_Brakes_Effect)
                            .Field("Throttle_Change_Speed", &LandingTriggerHandler::Throttle_Change_Speed)
                            .Field("Drag_Increase_Factor", &LandingTriggerHandler::Drag_Increase_Factor)
                            .Field("once", &LandingTriggerHandler::once)
                            .Field("ThrottleSlider", &LandingTriggerHandler::ThrottleSlider)
                            .Field("throttleSliderText", &LandingTriggerHandler::throttleSliderText)
                            .Field("BrakesButton", &LandingTriggerHandler::BrakesButton)
                            .Field("BgUi", &LandingTriggerHandler::BgUi)
                            .Field("brakeText", &LandingTriggerHandler::brakeText)
                            .Commit();
