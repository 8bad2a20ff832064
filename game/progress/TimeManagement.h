#pragma once
// The timekeeper of the whole run. The first one, created with the first
// menu scene at app launch, writes "COMING_FROM_GAMEPLAY" = 0 (so a fresh
// launch opens the main menu), registers itself and survives every scene
// load; copies made by later menu loads remove themselves.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Velkor {

class TimeManagement : public Behaviour {
public:
    static inline Ref<TimeManagement> instance;  // the one timekeeper of the run

    void Awake() override;
};

}  // namespace Velkor
