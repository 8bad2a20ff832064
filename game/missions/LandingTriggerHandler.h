#pragma once
// The approach trigger of a landing level. When the aeroplane first enters
// it, the flight model of `Player` takes the landing values below for the
// rest of the level (a value left at 0 switches its effect off), and, in a
// tutorial, a guided landing runs: the world all but stops until the player
// pulls the throttle scroll bar down, and after the first ground contact the
// brake hint shows for 2.5 s.
//
// Only `Player` itself sets the trigger off (any aeroplane when it is none),
// so one approach trigger can carry a handler per aeroplane, each with the
// values that suit that aeroplane's weight and drag.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LandingTriggerHandler : public Behaviour {
public:
    bool isTutorial = false;
    Ref<GameObject> Player;  // the aeroplane whose flight model takes the values; may be none
    // Written, in this order, into the AeroplaneController field of the same meaning.
    float Max_Engine_Power = 0;
    float Lift = 0;
    float Zero_Lift_Speed = 0;
    float Roll_Effect = 0;
    float Pith_Effect = 0;
    float Yaw_Effect = 0;
    float Banked_Turn_Effect = 0;
    float Aerodynamic_Effect = 0;
    float Auto_Turn_Pitch = 0;
    float Auto_Roll_Level = 0;
    float Auto_Pitch_Level = 0;
    float Air_Brakes_Effect = 0;
    float Throttle_Change_Speed = 0;
    float Drag_Increase_Factor = 0;
    bool once = false;  // the trigger has fired
    // The guided landing's interface.
    Ref<GameObject> ThrottleSlider;      // the throttle scroll bar, or a child of it
    Ref<GameObject> throttleSliderText;  // instruction for the throttle
    Ref<GameObject> BrakesButton;
    Ref<GameObject> BgUi;                // background behind the instructions
    Ref<GameObject> brakeText;           // instruction for the brakes

    // The world's time scale while the guided landing waits for the throttle.
    static constexpr float kFrozenTimeScale = 0.0001f;
    // The throttle counts as pulled down below this scroll bar value.
    static constexpr float kThrottleDown = 0.05f;

    void OnTriggerEnter(Collider& other) override;

private:
    void WriteLandingValues();
    Routine GuidedLanding();
};
