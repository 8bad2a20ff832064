#pragma once
// Moves its object through a list of waypoints when shown: one sequence, in
// game time, played once. Waypoint i's move and turn each carry a start
// delay of tweenDuration x i inside the sequence.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Transform;

class PathTweener : public Behaviour {
public:
    float tweenDuration = 1;  // seconds of game time per step
    std::vector<Ref<Transform>> pathTransforms;

    void OnEnable() override;
};
