/*
 * Scales the current plane's engine power by the position of a scroll bar. OnEnable stores the
 * full power and the bar's value as a baseline, and Update writes a new power when the bar differs
 * from the value last applied. A change of plane is picked up in OnEnable, not in Update.
 */
#include "game/controls/ThrottleLever.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"
#include "game/play/GameHandler.h"

Scrollbar* ThrottleLever::Lever() const {
    if (Scrollbar* bar = lever.get()) return bar;
    return GetComponent<Scrollbar>();
}

AeroplaneController* ThrottleLever::Aeroplane() const {
    GameHandler* gh = GameHandler::gh.get();
    GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    return plane ? plane->GetComponent<AeroplaneController>() : nullptr;
}

void ThrottleLever::OnEnable() {
    AeroplaneController* flight = Aeroplane();
    Scrollbar* bar = Lever();
    // The full power is taken once per aeroplane, so showing the lever again
    // with the throttle back does not make the reduced power the new full.
    if (!flight || !bar || aeroplane_.get() == flight) return;
    aeroplane_ = flight;
    fullPower_ = flight->m_MaxEnginePower;
    // Counting the present position as applied means that showing the lever changes no power until
    // it is moved.
    applied_ = bar->value();
}

void ThrottleLever::Update() {
    AeroplaneController* flight = aeroplane_.get();
    Scrollbar* bar = Lever();
    if (!flight || !bar || bar->value() == applied_) return;
    applied_ = bar->value();
    // Computed from the stored full power, so repeated moves do not compound. With idleShare 0.5,
    // a lever at 0.5 gives 0.75 of it.
    flight->m_MaxEnginePower = fullPower_ * Mathf::Lerp(Mathf::Clamp01(idleShare), 1.0f, applied_);
}

template <>
const bool ComponentTable<ThrottleLever>::registered = ComponentRegistration<ThrottleLever>("ThrottleLever")
                            .Field("lever", &ThrottleLever::lever)
                            .Field("idleShare", &ThrottleLever::idleShare)
                            .Commit();
