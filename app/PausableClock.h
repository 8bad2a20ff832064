#pragma once
// The window's clock: system time that stands still while the game is paused
// (window minimised or unfocused), so the frame after a pause does not see
// the paused time as one long frame.

#include "engine/core/Clock.h"

class PausableClock : public Clock {
public:
    double Now() override;
    void Pause();
    void Resume();
    bool paused() const { return paused_; }

private:
    SystemClock system_;
    double pausedTotal_ = 0;  // seconds spent paused before the current pause
    double pausedAt_ = 0;     // system time when the current pause began
    bool paused_ = false;
};
