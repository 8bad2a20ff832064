/*
 * Puts the clocks, frame count, settings and fixed-step flag back to their declared defaults.
 */
#include "engine/core/Time.h"

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = realtime_ = fixedTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    maximumDeltaTime_ = 0.3333333f;
    inFixed_ = false;
}
