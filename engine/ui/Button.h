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

    Button() = default;
    // A copy has what the original does on a click, not the click it may be in.
    Button(const Button& o) : Selectable(o), IPointerClickHandler(o), onClick(o.onClick), listeners(o.listeners) {}

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, when the button is active and interactable; false otherwise.
    bool Press();
    // Runs the bindings then the listeners, whatever the button's state.
    void InvokeOnClick();

    // Replaces the click observer; an empty one stops the reports.
    static void SetClickObserver(std::function<void(Button&)> observer);

private:
    // What a click runs, copied from onClick and listeners (a binding may
    // change them) into room kept from click to click, so a click allocates
    // nothing once the room has grown; a click inside a click copies into
    // lists of its own.
    std::vector<ButtonBinding> runningBindings_;
    std::vector<std::function<void()>> runningListeners_;
    bool invoking_ = false;
};
