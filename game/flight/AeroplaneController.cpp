/*
 * Turns pilot input into drag, velocity, attitude, force and torque on a rigid body. Move
 * snapshots the body into m_Step, and its steps then hand results on through members: the angles
 * feed auto-levelling, forward speed feeds drag, lift and torque, and the aerodynamic pull
 * rewrites the velocity that lift is computed from. Start must run before Move, as it supplies the
 * body and the base drag values. DoublexPower stands apart from the step and toggles the game
 * clock, the engine power and the camera effects.
 */
#include "game/flight/AeroplaneController.h"

#include <functional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RadialBlur.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kWheelMotorTorque = 0.18f;  // N·m on each wheel of the undercarriage
constexpr float kDoubledPower = 1.5f;       // thrust factor and time scale of the doubled state
constexpr float kRayStartBelow = 10;        // world units under the aeroplane's origin

// Over one second of real time, so the doubled game clock does not hurry it.
void TweenFieldOfView(Camera& camera, float fieldOfView) {
    // The lambdas run after this function has returned, so they capture the camera's address by
    // value.
    Camera* target = &camera;
    Tweens::To([target] { return target->fieldOfView; }, [target](float v) { target->fieldOfView = v; }, fieldOfView, 1)
        .SetTarget(target)
        .SetUpdate(true);
}
}  // namespace

void AeroplaneController::Start() {
    m_Rigidbody = GetComponent<Rigidbody>();
    if (Rigidbody* body = m_Rigidbody.get()) {
        // CalculateDrag overwrites the body's drag in each step and starts from these saved
        // values; starting from the body's current drag would make it grow step by step.
        m_OriginalDrag = body->drag;
        m_OriginalAngularDrag = body->angularDrag;
    }
    for (Transform* child : transform->children())
        for (WheelCollider* wheel : child->gameObject->GetComponentsInChildren<WheelCollider>())
            wheel->motorTorque = kWheelMotorTorque;
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes) {
    // Stored before the body check: without a body the accessors return these raw, unclamped
    // inputs and the rest of the flight state stays as it was.
    m_RollInputValue = rollInput;
    m_PitchInputValue = pitchInput;
    m_YawInputValue = yawInput;
    m_ThrottleInputValue = throttleInput;
    m_AirBrakesValue = airBrakes;

    m_Body = m_Rigidbody.get();
    if (!m_Body) return;  // Move before Start, or the scene gave the aeroplane no body
    m_Step.rotation = m_Body->rotation();
    m_Step.forward = m_Step.rotation * Vec3::forward;
    m_Step.right = m_Step.rotation * Vec3::right;
    m_Step.up = m_Step.rotation * Vec3::up;
    m_Step.velocity = m_Body->velocity();
    m_Step.dt = Time::deltaTime();

    ClampInputs();
    CalculateRollAndPitchAngles();
    AutoLevel();
    CalculateForwardSpeed();
    ControlThrottle();
    CalculateDrag();
    CaluclateAerodynamicEffect();
    CalculateLinearForces();
    CalculateTorque();
    // No other step reads the altitude, so skipping it leaves the flight itself unchanged.
    if (!m_SkipAltitude) CalculateAltitude();
}

// Limits the pilot's input only. AutoLevel runs later and its results are not clamped again; with
// the default tuning the roll input it writes stays within π * 0.2, about 0.63.
void AeroplaneController::ClampInputs() {
    m_RollInputValue = Mathf::Clamp(m_RollInputValue, -1.0f, 1.0f);
    m_PitchInputValue = Mathf::Clamp(m_PitchInputValue, -1.0f, 1.0f);
    m_YawInputValue = Mathf::Clamp(m_YawInputValue, -1.0f, 1.0f);
    m_ThrottleInputValue = Mathf::Clamp(m_ThrottleInputValue, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles() {
    // The nose direction flattened onto the horizontal plane. If nothing is left of it, both
    // angles keep their values from the previous step.
    Vector3 flatForward = m_Step.forward;
    flatForward.y = 0;
    // With the nose vertical there is no horizon to measure against.
    if (!(Vec3::SqrMagnitude(flatForward) > 0.0f)) return;
    flatForward = Vec3::Normalized(flatForward);
    const Quaternion toLocal = Quat::Inverse(m_Step.rotation);
    Vector3 localFlatForward = toLocal * flatForward;
    // Seen from the aeroplane, the horizon drops as the nose rises, so nose-up is negative: 30
    // degrees up gives local y -0.5 and z 0.87, an angle of -0.52.
    m_PitchAngleValue = Mathf::Atan2(localFlatForward.y, localFlatForward.z);
    Vector3 flatRight = Vec3::Cross(Vec3::up, flatForward);
    Vector3 localFlatRight = toLocal * flatRight;
    // Positive when the right wing is down. AutoLevel and the banked turn depend on this sign.
    m_RollAngleValue = Mathf::Atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel() {
    // Computed even while the pilot is rolling, because CalculateTorque uses it in each step.
    m_BankedTurnAmount = Mathf::Sin(m_RollAngleValue);
    // The test is for exactly zero, so the slightest stick input switches levelling off on that
    // axis.
    if (m_RollInputValue == 0.0f) m_RollInputValue = -m_RollAngleValue * m_AutoRollLevel;
    if (m_PitchInputValue == 0.0f) {
        m_PitchInputValue = -m_PitchAngleValue * m_AutoPitchLevel;
        // Negative pitch input raises the nose. Squaring makes left and right banks count alike:
        // at 30 degrees the sine is 0.5, and 0.25 * 0.5 adds 0.125 of nose-up input.
        m_PitchInputValue -= Mathf::Abs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
    }
}

void AeroplaneController::CalculateForwardSpeed() {
    Vector3 localVelocity = Quat::Inverse(m_Step.rotation) * m_Step.velocity;
    // Moving backwards counts as 0, which also takes lift, control torque and angular drag to 0.
    m_ForwardSpeedValue = Mathf::Max(0.0f, localVelocity.z);
}

void AeroplaneController::ControlThrottle() {
    // Placed after clamping and before the throttle is integrated, so it overrides the pilot. At
    // the default change speed the throttle loses 0.15 per second, and full throttle is gone in
    // about 6.7 seconds.
    if (m_Immobilized) m_ThrottleInputValue = -0.5f;
    // The input is a rate of change, not a position: full input over 0.02 s adds 0.3 * 0.02 =
    // 0.006, and with zero input the throttle holds.
    m_ThrottleValue = Mathf::Clamp(m_ThrottleValue + m_ThrottleInputValue * m_Step.dt * m_ThrottleChangeSpeed, 0.0f, 1.0f);
    m_EnginePowerValue = m_ThrottleValue * m_MaxEnginePower;
}

void AeroplaneController::CalculateDrag() {
    // Uses the whole speed, sideways and falling motion included. At speed 100 the extra is 0.1;
    // on a base drag of 0.1 that makes 0.2, or 0.6 with the air brakes on.
    float extraDrag = Vec3::Magnitude(m_Step.velocity) * m_DragIncreaseFactor;
    m_Body->drag = m_AirBrakesValue ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect : m_OriginalDrag + extraDrag;
    m_Body->angularDrag = m_OriginalAngularDrag * m_ForwardSpeedValue;
}

void AeroplaneController::CaluclateAerodynamicEffect() {
    // At rest there is nothing to line up with, and the factor keeps its last value.
    const Vector3 heading = Vec3::Normalized(m_Step.velocity);
    if (heading == Vec3::zero) return;
    m_AeroFactor = Vec3::Dot(m_Step.forward, heading);
    // Squaring makes the factor fall off quickly, to 0.25 at 60 degrees off the nose. It also
    // loses the sign, so flying tail first gives 1 as well, but forward speed is 0 then and
    // cancels what it scales.
    m_AeroFactor *= m_AeroFactor;
    // Swings the velocity towards the nose without adding forward speed. Aligned at speed 100 with
    // a 0.02 s step, the blend is 100 * 0.02 * 0.02 = 0.04.
    m_Step.velocity = Vec3::Lerp(m_Step.velocity, m_Step.forward * m_ForwardSpeedValue,
                                 m_AeroFactor * m_ForwardSpeedValue * m_AerodynamicEffect * m_Step.dt);
    m_Body->velocity(m_Step.velocity);
    // However slow, the velocity has a direction to look along. Should the pull
    // leave none, the attitude stays: LookRotation would give world +z.
    const Vector3 along = Vec3::Normalized(m_Step.velocity);
    if (along == Vec3::zero) return;
    const Quaternion alongVelocity = Quat::LookRotation(along, m_Step.up);
    // Turns the nose towards the path of flight, the counterpart of the pull above. Only the body
    // gets the new attitude; m_Step keeps its axes for the force and torque steps.
    m_Body->rotation(Quat::Slerp(m_Step.rotation, alongVelocity, m_AerodynamicEffect * m_Step.dt));
}

void AeroplaneController::CalculateLinearForces() {
    Vector3 forces = m_EnginePowerValue * m_Step.forward;
    // At right angles to both the flight path and the wings, pointing up in level flight. It is
    // normalised so that liftPower alone sets the strength.
    Vector3 liftDirection = Vec3::Normalized(Vec3::Cross(m_Step.velocity, m_Step.right));
    // Runs from 1 at rest to 0 at m_ZeroLiftSpeed. At 150 of 300 it is 0.5, so aligned flight with
    // the default lift gives 150 * 150 * 0.002 * 0.5 = 22.5.
    float zeroLiftFactor = Mathf::InverseLerp(m_ZeroLiftSpeed, 0.0f, m_ForwardSpeedValue);
    float liftPower = m_ForwardSpeedValue * m_ForwardSpeedValue * m_Lift * zeroLiftFactor * m_AeroFactor;
    forces += liftPower * liftDirection;
    m_Body->AddForce(forces, ForceMode::Force);
}

void AeroplaneController::CalculateTorque() {
    Vector3 torque = Vec3::zero;
    torque += m_PitchInputValue * m_PitchEffect * m_Step.right;
    torque += m_YawInputValue * m_YawEffect * m_Step.up;
    // Negated because a positive turn about the nose lifts the right wing, while positive roll
    // input has to lower it.
    torque += -m_RollInputValue * m_RollEffect * m_Step.forward;
    // Yaws the nose towards the lowered wing, so banking alone turns the aeroplane.
    torque += m_BankedTurnAmount * m_BankedTurnEffect * m_Step.up;
    // Scaling the sum by forward speed and alignment leaves the controls without effect at rest
    // and weak in a sideslip.
    m_Body->AddTorque(torque * m_ForwardSpeedValue * m_AeroFactor, ForceMode::Force);
}

void AeroplaneController::CalculateAltitude() {
    Vector3 position = m_Body->position();
    RaycastHit hit;
    // Starting lower keeps colliders that reach less than 10 units down out of the ray's path, and
    // the offset is added back: ground 120 below is hit at 110 and reads 120. With no hit, the
    // world height stands in.
    if (Physics::Raycast(position - Vec3::up * kRayStartBelow, -Vec3::up, hit, Mathf::Infinity,
                        Physics::DefaultRaycastLayers))
        m_AltitudeValue = hit.distance + kRayStartBelow;
    else
        m_AltitudeValue = position.y;
}

void AeroplaneController::DoublexPower(Text* label) {
    const bool wasDoubled = once;
    once = !once;
    Camera* camera = nullptr;
    RadialBlur* blur = nullptr;
    // The camera object and its two components are each optional; without them the clock, power
    // and label still switch.
    if (GameObject* cameraObject = MainCamera.get()) {
        camera = cameraObject->GetComponent<Camera>();
        blur = cameraObject->GetComponent<RadialBlur>();
    }
    if (!wasDoubled) {
        Time::timeScale(kDoubledPower);
        // Scaled rather than set, so a value written by other code while doubled is kept in
        // proportion when the division undoes it: 40 becomes 60 and then 40 again.
        m_MaxEnginePower *= kDoubledPower;
        if (label) label->text = "2x";
        if (camera) TweenFieldOfView(*camera, 60);
        if (blur) blur->enabled(true);
    } else {
        Time::timeScale(1);
        m_MaxEnginePower /= kDoubledPower;
        if (label) label->text = "1x";
        if (camera) TweenFieldOfView(*camera, 50);
        if (blur) blur->enabled(false);
    }
}

namespace {
// The flight state is the controller's to write; a scene or script that sets
// it is told so and changes nothing.
template <class V>
std::function<void(AeroplaneController&, V)> ReadOnly(const char* name) {
    // The returned function keeps the bare pointer, so name must outlive it; the string literals
    // passed below do.
    return [name](AeroplaneController&, V) {
        Debug::LogWarning(std::string("AeroplaneController.") + name + " is read-only; the value is ignored");
    };
}
}  // namespace

// The registration runs as this static member's initialiser. Computed flight values are properties
// whose setter only logs, while tuning values and saved state are fields bound straight to their
// members. MaxEnginePower appears both ways: writable as the field, read-only as the property.
template <>
const bool ComponentTable<AeroplaneController>::registered =
    ComponentRegistration<AeroplaneController>("AeroplaneController")
        .Field("m_MaxEnginePower", &AeroplaneController::m_MaxEnginePower)
        .Field("m_Lift", &AeroplaneController::m_Lift)
        .Field("m_ZeroLiftSpeed", &AeroplaneController::m_ZeroLiftSpeed)
        .Field("m_RollEffect", &AeroplaneController::m_RollEffect)
        .Field("m_PitchEffect", &AeroplaneController::m_PitchEffect)
        .Field("m_YawEffect", &AeroplaneController::m_YawEffect)
        .Field("m_BankedTurnEffect", &AeroplaneController::m_BankedTurnEffect)
        .Field("m_AerodynamicEffect", &AeroplaneController::m_AerodynamicEffect)
        .Field("m_AutoTurnPitch", &AeroplaneController::m_AutoTurnPitch)
        .Field("m_AutoRollLevel", &AeroplaneController::m_AutoRollLevel)
        .Field("m_AutoPitchLevel", &AeroplaneController::m_AutoPitchLevel)
        .Field("m_AirBrakesEffect", &AeroplaneController::m_AirBrakesEffect)
        .Field("m_ThrottleChangeSpeed", &AeroplaneController::m_ThrottleChangeSpeed)
        .Field("m_DragIncreaseFactor", &AeroplaneController::m_DragIncreaseFactor)
        .Field("MainCamera", &AeroplaneController::MainCamera)
        .Property<float>("Altitude", &AeroplaneController::Altitude, ReadOnly<float>("Altitude"))
        .Property<float>("Throttle", &AeroplaneController::Throttle, ReadOnly<float>("Throttle"))
        .Property<bool>("AirBrakes", &AeroplaneController::AirBrakes, ReadOnly<bool>("AirBrakes"))
        .Property<float>("ForwardSpeed", &AeroplaneController::ForwardSpeed, ReadOnly<float>("ForwardSpeed"))
        .Property<float>("EnginePower", &AeroplaneController::EnginePower, ReadOnly<float>("EnginePower"))
        .Property<float>("RollAngle", &AeroplaneController::RollAngle, ReadOnly<float>("RollAngle"))
        .Property<float>("PitchAngle", &AeroplaneController::PitchAngle, ReadOnly<float>("PitchAngle"))
        .Property<float>("RollInput", &AeroplaneController::RollInput, ReadOnly<float>("RollInput"))
        .Property<float>("PitchInput", &AeroplaneController::PitchInput, ReadOnly<float>("PitchInput"))
        .Property<float>("YawInput", &AeroplaneController::YawInput, ReadOnly<float>("YawInput"))
        .Property<float>("ThrottleInput", &AeroplaneController::ThrottleInput, ReadOnly<float>("ThrottleInput"))
        .Property<float>("MaxEnginePower", &AeroplaneController::MaxEnginePower, ReadOnly<float>("MaxEnginePower"))
        .Field("m_OriginalDrag", &AeroplaneController::m_OriginalDrag)
        .Field("m_OriginalAngularDrag", &AeroplaneController::m_OriginalAngularDrag)
        .Field("m_AeroFactor", &AeroplaneController::m_AeroFactor)
        .Field("m_Immobilized", &AeroplaneController::m_Immobilized)
        .Field("m_BankedTurnAmount", &AeroplaneController::m_BankedTurnAmount)
        .Field("m_Rigidbody", &AeroplaneController::m_Rigidbody)
        .Field("once", &AeroplaneController::once)
        .Op("Immobilize", &AeroplaneController::Immobilize)
        .Op("Reset", &AeroplaneController::Reset)
        .Op("DoublexPower", &AeroplaneController::DoublexPower)
        .Commit();
