#pragma once
// A column of smoke over a wreck: each child of the object is a puff that
// rises from the object, swells, drifts and fades, then starts again at the
// bottom; the puffs are spread evenly over one cycle, each wandering off the
// column's line in a direction of its own. It counts real time,
// so the smoke still curls behind the dialogs that slow the game down.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class SmokePlume : public Behaviour {
public:
    float period = 3.0f;        // seconds of real time a puff takes to rise and fade
    float rise = 14.0f;         // metres a puff climbs in one cycle
    Vector3 drift{3, 0, 2};     // world metres a puff is blown sideways in one cycle
    float spread = 1.5f;        // metres each puff wanders off the column's line by the end, its own way
    float startScale = 1.2f;    // a puff's scale as it leaves the wreck
    float endScale = 6.0f;      // and as it fades out
    float startAlpha = 0.85f;   // opacity as it leaves

    void OnEnable() override;
    void Update() override;

private:
    void Pose();
    float elapsed_ = 0;
};
