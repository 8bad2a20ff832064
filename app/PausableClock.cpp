/*
 * Subtracts the total paused time from system time; repeated Pause or Resume calls change nothing,
 * so pauses never count twice.
 */
#include "app/PausableClock.h"

double PausableClock::Now() {
    if (paused_) return pausedAt_ - pausedTotal_;
    return system_.Now() - pausedTotal_;
}

void PausableClock::Pause() {
    if (paused_) return;
    pausedAt_ = system_.Now();
    paused_ = true;
}

void PausableClock::Resume() {
    if (!paused_) return;
    pausedTotal_ += system_.Now() - pausedAt_;
    paused_ = false;
}
