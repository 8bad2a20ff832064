/*
 * Each frame copies the plane's altitude to the readouts, derives the gear state from altitude and
 * vertical speed, and passes that state to the GearAnimator found in Start. Without a plane
 * nothing happens; without a rigidbody the vertical speed counts as zero, which leaves the state
 * as it is.
 */
#include "game/flight/LandingGear.h"

#include <charconv>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/GearAnimator.h"
#include "game/play/GameHandler.h"

namespace {
// Shortest decimal that reads back as the same float.
std::string DecimalText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}
}  // namespace

void LandingGear::Start() {
    m_Plane = GetComponent<AeroplaneController>();
    m_Animator = GetComponent<GearAnimator>();
    m_Rigidbody = GetComponent<Rigidbody>();
}

void LandingGear::Update() {
    const AeroplaneController* plane = m_Plane.get();
    if (!plane) return;
    const float altitude = plane->Altitude();

    if (GameHandler* gh = GameHandler::gh.get()) {
        if (Slider* slider = gh->AltitudeSlider.get()) slider->value(altitude);
        if (Text* text = gh->Altitude.get()) text->text = DecimalText(altitude);
    }

    const float verticalVelocity = m_Rigidbody ? m_Rigidbody->velocity().y : 0.0f;
    // The speed signs keep the gear from flipping when both limits are equal. With both at 40,
    // climbing at 41 raises it, sinking at 41 changes nothing, and sinking at 39 lowers it.
    if (m_State == GearState::Lowered && altitude > raiseAtAltitude && verticalVelocity > 0) m_State = GearState::Raised;
    if (m_State == GearState::Raised && altitude < lowerAtAltitude && verticalVelocity < 0) m_State = GearState::Lowered;

    // The enum's numbers are the contract here: GearAnimator compares with -1, the value of
    // Raised.
    if (GearAnimator* animator = m_Animator.get()) animator->SetInteger("GearState", static_cast<int32_t>(m_State));
}

template <>
const bool ComponentTable<LandingGear>::registered = ComponentRegistration<LandingGear>("LandingGear")
                                          .Field("raiseAtAltitude", &LandingGear::raiseAtAltitude)
                                          .Field("lowerAtAltitude", &LandingGear::lowerAtAltitude)
                                          .Field("m_State", &LandingGear::m_State)
                                          .Field("m_Animator", &LandingGear::m_Animator)
                                          .Field("m_Rigidbody", &LandingGear::m_Rigidbody)
                                          .Field("m_Plane", &LandingGear::m_Plane)
                                          .Commit();
