#pragma once
// A clickable widget. A click runs the scene's bindings in order, then the
// listeners added by code; while not interactable (or inactive) it ignores
// clicks but still blocks pointers below it.
//
// One process-wide click observer (the run's event log) hears every click
// that a button takes, from a pointer or from EventSystem::Click, before its
// bindings run; InvokeOnClick called by code is not a click and is not heard.

#include <functional>
#include <vector>

#include "engine/scene_io/ButtonBinding.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

class Button : public Selectable, public IPointerClickHandler {
public:
    std::vector<ButtonBinding> onClick;                 // from the scene file
    std::vector<std::function<void()>> listeners;       // added by code; not saved

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, when the button is active and interactable; false otherwise.
    bool Press();
    // Runs the bindings then the listeners, whatever the button's state.
    void InvokeOnClick();

    // Replaces the click observer; an empty one stops the reports.
    static void SetClickObserver(std::function<void(Button&)> observer);
};
