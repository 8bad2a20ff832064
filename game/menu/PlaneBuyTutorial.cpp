/*
 * Walks a list of steps by index: each AssignTask call copies the step at currentTask, moves the
 * index on and redraws the hints for the copied step. Other code can find the running walk through
 * the static instance, which enabling sets and the Finished step clears. The index is not reset on
 * enabling, so a second enabling goes on with the next step.
 */
#include "game/menu/PlaneBuyTutorial.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ScrollRect.h"
#include "game/progress/PrefKeys.h"

namespace {
void Show(const Ref<GameObject>& o, bool value) {
    if (GameObject* g = o.get()) g->SetActive(value);
}
}  // namespace

void PlaneBuyTutorial::OnEnable() {
    instance = this;
    Show(planeBuyTutorialCanvas, true);
    AssignTask();
}

void PlaneBuyTutorial::AssignTask() {
    // An empty or used-up sequence returns before it is indexed. With four steps currentTask ends
    // at 4, and further calls leave everything as it is.
    if (currentTask >= static_cast<int32_t>(tutorialSequence.size())) return;
    currentTutorialTask = tutorialSequence[static_cast<std::size_t>(currentTask)];
    ++currentTask;
    MakeArrangements();
}

void PlaneBuyTutorial::MakeArrangements() {
    // Clears the previous step's hints first, so each case below names just what it shows.
    UIDisabler();
    switch (currentTutorialTask) {
        case PlaneTutorialEnum::TapOnPlaneCard:
            Show(handOnPlaneCard, true);
            Show(tapOnPlaneCardUIObject, true);
            if (ScrollRect* row = planeSelectionScrollRect.get()) row->horizontal = false;
            break;
        case PlaneTutorialEnum::TapOnBuyCard:
            Show(tapOnBuyCardUIObject, true);
            break;
        case PlaneTutorialEnum::TapOnFlyCard:
            Show(tapOnFlyCardUIObject, true);
            break;
        case PlaneTutorialEnum::Finished:
            // Reached when the sequence itself holds a Finished step. The instance is dropped
            // before the objects are switched off, so IsRunning is already false for whatever
            // reacts to that.
            PlayerPrefs::SetInt(PrefKeys::PlaneBuyTutorial, 0);
            instance = nullptr;
            Show(planeBuyTutorialCanvas, false);
            gameObject->SetActive(false);
            break;
    }
}

void PlaneBuyTutorial::UIDisabler() {
    Show(handOnPlaneCard, false);
    Show(tapOnPlaneCardUIObject, false);
    Show(tapOnBuyCardUIObject, false);
    Show(tapOnFlyCardUIObject, false);
}

template <>
const bool ComponentTable<PlaneBuyTutorial>::registered = ComponentRegistration<PlaneBuyTutorial>("PlaneBuyTutorial")
                            .Field("currentTutorialTask", &PlaneBuyTutorial::currentTutorialTask)
                            .Field("tutorialSequence", &PlaneBuyTutorial::tutorialSequence)
                            .Field("handOnPlaneCard", &PlaneBuyTutorial::handOnPlaneCard)
                            .Field("tapOnPlaneCardUIObject", &PlaneBuyTutorial::tapOnPlaneCardUIObject)
                            .Field("planeSelectionScrollRect", &PlaneBuyTutorial::planeSelectionScrollRect)
                            .Field("tapOnBuyCardUIObject", &PlaneBuyTutorial::tapOnBuyCardUIObject)
                            .Field("tapOnFlyCardUIObject", &PlaneBuyTutorial::tapOnFlyCardUIObject)
                            .Field("planeBuyTutorialCanvas", &PlaneBuyTutorial::planeBuyTutorialCanvas)
                            .Field("currentTask", &PlaneBuyTutorial::currentTask)
                            .Op("AssignTask", &PlaneBuyTutorial::AssignTask)
                            .Commit();
