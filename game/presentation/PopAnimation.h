#pragma once
// The default clip of a pickup's model: a short pop that swells the object
// and lifts it, then settles it back where it was, in game time. Play starts
// the clip from the beginning; an object that is not playing is left alone.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class PopAnimation : public Behaviour {
public:
    float length = 0.5f;     // seconds of game time
    float peakScale = 1.4f;  // multiple of the rest scale at the middle of the clip
    float lift = 0.5f;       // metres risen at the middle of the clip, along the parent's up

    void Play();
    bool isPlaying() const { return playing_; }

    void Update() override;
    void OnDisable() override;

private:
    void Pose(float weight);
    void Settle();

    bool playing_ = false;
    float elapsed_ = 0;  // seconds of game time into the clip
    Vector3 restScale_{1, 1, 1};
    Vector3 restPosition_{0, 0, 0};  // local
};
