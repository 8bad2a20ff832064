#pragma once
// A minutes-and-seconds clock on a UI text, counting in game time: up from
// 00:00 to a limit, where it stops, or down from a start to 00:00, where it
// completes the level (the timed balloon levels end that way). It starts
// afresh each time its object is enabled and must sit inside the timer
// panel, which the completion hides at once, so the end is reached once.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace Velkor {

class Timer : public Behaviour {
public:
    bool countdown = false;  // true: count down from minutes:seconds; false: count up to the limit
    int32_t hours = 0;       // hours of the count-up limit
    int32_t minutes = 1;     // of the count-down start or the count-up limit; 60 or more stops the clock
    int32_t seconds = 30;    // likewise; 60 or more stops the clock
    float timer = 0;         // seconds into the current second: 0..1 counting up, 0..-1 counting down
    int32_t sec = 0;
    int32_t min = 0;
    int32_t hrs = 0;
    std::string strHrs = "00";
    std::string strMin = "00";
    std::string strSec = "00";

    void OnEnable() override;
    void Update() override;

    void DelayedStart();
    void FindTimer();
    void FormatTimer();
    void CountUp();
    void CountDown();

    // At least two digits with leading zeros; a minus sign goes before them.
    static std::string D2(int32_t value);

private:
    bool warnedNoController_ = false;  // the end was reached outside a gameplay scene
};

}  // namespace Velkor
