#pragma once
// The follow-camera rig: it keeps its object behind and above the aeroplane
// being flown, aiming a little ahead of it, and swings round smoothly when the
// aeroplane turns. The gameplay camera and the audio listener are children of
// this object, so they travel with it.
//
// The rig sits exactly `distance` behind the aeroplane along a smoothed
// heading: the distance never stretches with speed, only the heading lags in
// turns. A new target is snapped to at once, so the first frame already shows
// the aeroplane from behind. The smoothing counts game time, so a paused game
// holds the camera still.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class FollowCamera : public Behaviour {
public:
    Ref<Transform> target;   // none: the level controller's current aeroplane
    float distance = 16;     // metres behind the target, along its smoothed heading
    float height = 4.5f;     // metres above the target, along world up
    float lookAhead = 30;    // metres ahead of the target where the camera aims
    float turnSpeed = 3;     // per second: how fast the heading catches up with the target's
    float bankFollow = 0.3f; // 0..1: share of the target's bank the camera leans with

    void Start() override;
    void LateUpdate() override;

    // Jumps straight behind the target, without smoothing.
    void Snap();
    // What the rig follows this frame: `target`, else the flown aeroplane; null when neither exists.
    Transform* CurrentTarget() const;

private:
    void Place(const Transform& followed);

    Vector3 heading_{0, 0, 1};  // world, unit
    Vector3 up_{0, 1, 0};       // world, unit
    Ref<Transform> following_;  // the target of the last frame; another one is snapped to
};
