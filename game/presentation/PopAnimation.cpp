/*
 * Plays a clip as an offset from a recorded rest pose. Play records the pose, Update moves the
 * weight along, and Settle restores the pose exactly, whether the clip ends, restarts or is cut
 * off.
 */
#include "game/presentation/PopAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

void PopAnimation::Play() {
    // A clip played again starts over from the pose it rests in, not from mid-pop.
    if (playing_) Settle();
    restScale_ = transform->localScale();
    restPosition_ = transform->localPosition();
    elapsed_ = 0;
    playing_ = true;
}

void PopAnimation::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime();
    // Also ends a clip of zero length before the division below.
    if (length <= 0 || elapsed_ >= length) {
        Settle();
        return;
    }
    // Half a sine wave, 0 to 1 and back: with the defaults, 0.125 s gives about 0.71, so scale
    // 1.28 and lift 0.35.
    Pose(std::sin(Mathf::PI * elapsed_ / length));
}

// A disabled object would otherwise stay frozen in mid-pop.
void PopAnimation::OnDisable() {
    if (playing_) Settle();
}

void PopAnimation::Pose(float weight) {
    transform->localScale(restScale_ * Mathf::Lerp(1.0f, peakScale, weight));
    transform->localPosition(restPosition_ + Vector3(0, lift * weight, 0));
}

void PopAnimation::Settle() {
    transform->localScale(restScale_);
    transform->localPosition(restPosition_);
    playing_ = false;
}

template <>
const bool ComponentTable<PopAnimation>::registered = ComponentRegistration<PopAnimation>("PopAnimation")
                            .Field("length", &PopAnimation::length)
                            .Field("peakScale", &PopAnimation::peakScale)
                            .Field("lift", &PopAnimation::lift)
                            .Op("Play", &PopAnimation::Play)
                            .Commit();
