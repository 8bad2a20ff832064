#pragma once
// A clickable widget. A click runs the scene's bindings in order, then the
// listeners added by code; while not interactable (or inactive) it ignores
// clicks but still blocks pointers below it.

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
};
