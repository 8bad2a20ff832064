/*
 * Keeps a clock in sec, min and hrs and writes it to the Text on the same object. Enabling loads
 * the start values; each Update then moves the clock by at most one second, in the direction
 * countdown selects, and formats it. Counting down to zero starts the level completion coroutine
 * on GameHandler.
 */
#include "game/presentation/Timer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/play/GameHandler.h"

namespace Velkor {

void Timer::OnEnable() { DelayedStart(); }

void Timer::DelayedStart() {
    if (countdown) {
        sec = seconds;
        min = minutes;
    } else {
        sec = 0;
        min = 0;
    }
    hrs = 0;
}

void Timer::Update() {
    // A configuration past the clock face leaves the clock and its text alone.
    if (seconds >= 60 || minutes >= 60) return;
    FindTimer();
    FormatTimer();
}

void Timer::FindTimer() {
    if (countdown) CountDown();
    else CountUp();
}

void Timer::FormatTimer() {
    strSec = D2(sec);
    strMin = D2(min);
    strHrs = D2(hrs);
    // The face has no hours, so a count that passes 59:59 reads 00:00 again.
    if (Text* face = GetComponent<Text>()) face->text = strMin + ":" + strSec;
}

void Timer::CountUp() {
    // The overshoot past each whole second is dropped, so a counted second lasts at least 1 s.
    timer += Time::deltaTime();
    if (timer >= 1.0f) {
        timer = 0;
        sec += 1;
    }
    if (sec >= 60) {
        sec = 0;
        min += 1;
    }
    if (min >= 60) {
        min = 0;
        hrs += 1;
    }
    // With a limit of 01:30, the tick to 01:31 is set back to 01:30 before the text is written, so
    // the face stands still.
    if (sec >= seconds && min >= minutes && hrs >= hours) {
        sec = seconds;
        min = minutes;
        hrs = hours;
    }
}

void Timer::CountDown() {
    timer -= Time::deltaTime();
    // Here timer runs from 0 down to -1, and a long frame still takes off just one second.
    if (timer <= -1.0f) {
        timer = 0;
        sec -= 1;
    }
    if (hrs <= 0) hrs = 0;
    if (min <= 0 && hrs > 0) {
        min = 59;
        hrs -= 1;
    }
    if (sec > 0) return;
    if (min > 0) {
        // Straight from 01:01 to 00:59: a whole minute never shows zero seconds.
        sec = 59;
        min -= 1;
        return;
    }
    // Both seconds and minutes are used up. A start of 00:00 gets here on the first Update.
    sec = 0;
    min = 0;
    hrs = 0;
    if (GameHandler* gh = GameHandler::gh.get()) {
        gh->StartCoroutine(gh->Delay_LevCompHandler());
    } else if (!warnedNoController_) {
        // This branch is taken again on each Update while the clock stays at zero, so the flag
        // keeps the warning to one.
        warnedNoController_ = true;
        Debug::LogWarning("timer '" + gameObject->Path() + "' ran out with no level controller to complete");
    }
}

std::string Timer::D2(int32_t value) {
    // Widened before negating, since the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string digits = std::to_string(magnitude);
    // 5 becomes 05, -5 becomes -05 and 123 stays as it is.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace Velkor

using Velkor::Timer;

template <>
const bool ComponentTable<Timer>::registered = ComponentRegistration<Timer>("Timer")
                            .Field("countdown", &Timer::countdown)
                            .Field("hours", &Timer::hours)
                            .Field("minutes", &Timer::minutes)
                            .Field("seconds", &Timer::seconds)
                            .Field("timer", &Timer::timer)
                            .Field("sec", &Timer::sec)
                            .Field("min", &Timer::min)
                            .Field("hrs", &Timer::hrs)
                            .Field("strHrs", &Timer::strHrs)
                            .Field("strMin", &Timer::strMin)
                            .Field("strSec", &Timer::strSec)
                            .Commit();
