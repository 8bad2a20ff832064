#pragma once
// The walk through the first purchase: tap the second aeroplane's card, tap
// buy, tap fly. Showing the object starts it; the garage advances it one step
// at each accepted aeroplane selection, each buy attempt and the fly tap.
// While it runs the garage selects no aeroplane but 1.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"

class ScrollRect;

enum class PlaneTutorialEnum : int32_t {
    TapOnPlaneCard = 0,
    TapOnBuyCard = 1,
    TapOnFlyCard = 2,
    Finished = 3,
};
REGISTER_ENUM(PlaneTutorialEnum, {PlaneTutorialEnum::TapOnPlaneCard, "TapOnPlaneCard"},
              {PlaneTutorialEnum::TapOnBuyCard, "TapOnBuyCard"}, {PlaneTutorialEnum::TapOnFlyCard, "TapOnFlyCard"},
              {PlaneTutorialEnum::Finished, "Finished"});

class PlaneBuyTutorial : public Behaviour {
public:
    PlaneTutorialEnum currentTutorialTask = PlaneTutorialEnum::TapOnPlaneCard;
    std::vector<PlaneTutorialEnum> tutorialSequence;
    Ref<GameObject> handOnPlaneCard;
    Ref<GameObject> tapOnPlaneCardUIObject;
    Ref<ScrollRect> planeSelectionScrollRect;
    Ref<GameObject> tapOnBuyCardUIObject;
    Ref<GameObject> tapOnFlyCardUIObject;
    Ref<GameObject> planeBuyTutorialCanvas;
    int32_t currentTask = 0;  // steps taken: the index of the next step in tutorialSequence

    static inline Ref<PlaneBuyTutorial> instance;  // the running tutorial, or none

    void OnEnable() override;

    // Takes the next step of the sequence; past its end nothing happens.
    void AssignTask();
    // Shows the hints of the current step.
    void MakeArrangements();
    // Hides every hint.
    void UIDisabler();

    static bool IsRunning() { return instance.get() != nullptr; }
};
