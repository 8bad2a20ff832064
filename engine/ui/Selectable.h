#pragma once
// Base of the widgets a pointer operates (Button, Slider, Scrollbar). It
// tints its target graphic by state each frame (normal, pressed, disabled).
// A selectable that is not interactable still takes the pointer (it blocks
// what is below it) but does nothing with it.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on this object, if any
    ColorBlock colors;

    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Graphic* graphic() const;
    // Writes the state's tint into the target graphic.
    void ApplyTint();

    // One process-wide observer hears every value a pointer gives a slider or
    // a scroll bar (a drag, or a press on its track), after the value is set;
    // a value set by code is not heard. An empty one stops the reports.
    static void SetValueObserver(std::function<void(Selectable& widget, float value)> observer);

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    // Called by the widgets after a pointer set their value.
    void PointerSetValue(float value);

private:
    bool pressed_ = false;
};
