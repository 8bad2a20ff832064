#pragma once
// The record of one level: its kind, reward, top-bar objective and the
// parent of its rings, targets or rescue points. The kind flags are
// independent; every reader tests each on its own.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LevelHandler : public Behaviour {
public:
    Ref<GameObject> RingsParent;
    int32_t TotalRings = 0;  // direct children of RingsParent, counted on start
    bool isRingCollectorLevel = false;
    bool isTutorialLevel = false;
    bool isRaceLevel = false;
    bool isTimerBaloonLevel = false;
    bool isRescueLevel = false;
    bool isLandingLevel = false;
    bool isDropSupplies = false;
    int32_t LevelReward = 0;  // coins paid on completion
    std::string ObjectiveBarTop;
    // A race level's own course (gates and finish), shown on OK in place of
    // the controller's RaceObject; may be none.
    Ref<GameObject> RaceCourse;
    int32_t CountdownSeconds = 0;  // a timed level's countdown; 0 keeps the timer's own

    void Start() override;
};
