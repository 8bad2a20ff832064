#pragma once
// The timekeeper: one for the whole run, created with the main menu at app
// launch. It writes "COMING_FROM_GAMEPLAY" = 0, so a fresh launch opens the
// main menu, survives every later scene load, and measures how long ago the
// last daily bonus was collected. A timekeeper of a later menu load measures
// too (it may raise the due flag) and is then destroyed; the daily bonus
// reads the launch timekeeper's span.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Velkor {

class TimeManagement : public Behaviour {
public:
    int64_t currentDate = 0;          // local ticks (DateTimeText), when the check ran
    int64_t bonusTimeDifference = 0;  // ticks from the last collection to currentDate; negative if the clock went back

    static inline Ref<TimeManagement> instance;

    void Awake() override;
    void GetTheTimeDifference();

    // The span's whole days: truncated toward zero, so 1 means 24 h to under 48 h.
    static int64_t WholeDays(int64_t spanTicks);
};

}  // namespace Velkor
