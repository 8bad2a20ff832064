#pragma once
// The flight model of an aeroplane. Once per physics step the aeroplane's
// user control calls Move with the pilot's five controls; Move turns them into
// a throttle and an engine power, sets the rigid body's drag, pulls velocity
// and attitude towards each other, and applies one force (thrust plus lift)
// and one torque (control surfaces plus banked turn) to the rigid body.
//
// Frame: "right", "up" and "nose" are the aeroplane's local x, y and z in
// world space. Angles are radians. The tuning fields are public because the
// landing trigger and the in-flight tutorial overwrite them while a level runs.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ComponentTable.h"

class Rigidbody;
class Text;

class AeroplaneController : public Behaviour {
public:
    float m_MaxEnginePower = 40;       // thrust force at full throttle
    float m_Lift = 0.002f;             // lift per squared unit of forward speed
    float m_ZeroLiftSpeed = 300;       // forward speed at which the lift has faded out
    float m_RollEffect = 1;            // roll torque per unit of roll input
    float m_PitchEffect = 1;           // pitch torque per unit of pitch input
    float m_YawEffect = 0.2f;          // yaw torque per unit of yaw input
    float m_BankedTurnEffect = 0.5f;   // yaw torque per unit of banked-turn amount
    float m_AerodynamicEffect = 0.02f; // rate at which velocity and attitude line up, per second
    float m_AutoTurnPitch = 0.5f;      // nose-up input added while banked with no pitch input
    float m_AutoRollLevel = 0.2f;      // wings-levelling strength without roll input
    float m_AutoPitchLevel = 0.2f;     // nose-levelling strength without pitch input
    float m_AirBrakesEffect = 3;       // linear drag multiplier while the air brakes are on
    float m_ThrottleChangeSpeed = 0.3f;  // throttle change per second at full throttle input
    float m_DragIncreaseFactor = 0.001f; // extra linear drag per unit of speed
    Ref<GameObject> MainCamera;        // carries the Camera and RadialBlur that DoublexPower drives

    void Start() override;

    // Called once per physics step by the aeroplane's user control.
    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    // The throttle winds down to 0 until Reset, whatever the pilot does.
    void Immobilize() { m_Immobilized = true; }
    void Reset() { m_Immobilized = false; }
    // The "double speed" button; `label` is the text of that button.
    void DoublexPower(Text* label);

    float Altitude() const { return m_AltitudeValue; }  // world units above the ground below
    float Throttle() const { return m_ThrottleValue; }  // 0..1
    bool AirBrakes() const { return m_AirBrakesValue; }
    float ForwardSpeed() const { return m_ForwardSpeedValue; }  // along the nose, never negative
    float EnginePower() const { return m_EnginePowerValue; }
    float RollAngle() const { return m_RollAngleValue; }    // bank
    float PitchAngle() const { return m_PitchAngleValue; }  // nose against the horizon
    float RollInput() const { return m_RollInputValue; }    // after clamping and auto-levelling
    float PitchInput() const { return m_PitchInputValue; }
    float YawInput() const { return m_YawInputValue; }
    float ThrottleInput() const { return m_ThrottleInputValue; }  // -0.5 while immobilised
    float MaxEnginePower() const { return m_MaxEnginePower; }

    // For the benchmark of the flight maths alone: Move then skips the ray
    // cast of the altitude (Altitude keeps its last value).
    void SkipAltitudeForBenchmark(bool skip) { m_SkipAltitude = skip; }

private:
    // The steps of Move, in this order; each reads what the earlier ones wrote.
    void ClampInputs();
    void CalculateRollAndPitchAngles();
    void AutoLevel();
    void CalculateForwardSpeed();
    void ControlThrottle();
    void CalculateDrag();
    void CaluclateAerodynamicEffect();
    void CalculateLinearForces();
    void CalculateTorque();
    void CalculateAltitude();

    float m_AltitudeValue = 0;
    float m_ThrottleValue = 0;
    bool m_AirBrakesValue = false;
    float m_ForwardSpeedValue = 0;
    float m_EnginePowerValue = 0;
    float m_RollAngleValue = 0;
    float m_PitchAngleValue = 0;
    float m_RollInputValue = 0;
    float m_PitchInputValue = 0;
    float m_YawInputValue = 0;
    float m_ThrottleInputValue = 0;

    float m_OriginalDrag = 0;
    float m_OriginalAngularDrag = 0;
    float m_AeroFactor = 0;        // 0..1: cos² of the angle between nose and velocity
    bool m_Immobilized = false;
    float m_BankedTurnAmount = 0;  // -1..1: sin(RollAngle)
    Ref<Rigidbody> m_Rigidbody;
    bool once = false;             // doubled-speed state of DoublexPower

    // The body's pose and velocity as the step found them, read once per
    // Move: the steps after the aerodynamic pull still use the attitude the
    // step started with, and the velocity it wrote.
    struct StepState {
        Quaternion rotation{1, 0, 0, 0};
        Vector3 forward{0, 0, 1};
        Vector3 right{1, 0, 0};
        Vector3 up{0, 1, 0};
        Vector3 velocity{0, 0, 0};
        float dt = 0;
    };
    StepState m_Step;
    Rigidbody* m_Body = nullptr;  // m_Rigidbody resolved for the running Move
    bool m_SkipAltitude = false;

    friend struct ComponentTable<AeroplaneController>;  // the table lists private state
};
