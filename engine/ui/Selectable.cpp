/*
 * Keeps the pressed state and tint shared by the pointer widgets, and passes values set by a
 * pointer to one observer. Pointer events change pressed_, and ApplyTint works out the colour from
 * it and from IsInteractable. Derived widgets call PointerSetValue after storing their new value.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace {
const bool registered = StructRegistration<ColorBlock>("ColorBlock")
                            .Field("normalColor", &ColorBlock::normalColor)
                            .Field("pressedColor", &ColorBlock::pressedColor)
                            .Field("disabledColor", &ColorBlock::disabledColor)
                            .Commit();

// A function-local static is built on first use, so the observer can be set during another file's
// static initialization.
std::function<void(Selectable&, float)>& ValueObserver() {
    static std::function<void(Selectable&, float)> observer;
    return observer;
}
}  // namespace

void Selectable::SetValueObserver(std::function<void(Selectable&, float)> observer) {
    ValueObserver() = std::move(observer);
}

void Selectable::PointerSetValue(float value) {
    if (const auto& observer = ValueObserver()) {
        // A copy: the observer may replace itself while it runs.
        const auto call = observer;
        call(*this, value);
    }
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::GroupInteractable(gameObject); }

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = graphic();
    if (!g) return;
    // Disabled wins over pressed, so a widget that loses interactability while held shows as
    // disabled at once, though pressed_ stays set until release.
    if (!IsInteractable()) g->tint = colors.disabledColor;
    else if (pressed_) g->tint = colors.pressedColor;
    else g->tint = colors.normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    // Cleared here so that a widget disabled while held does not come back pressed.
    pressed_ = false;
    if (Graphic* g = graphic()) g->tint = colors.normalColor;
}

// Reapplied each frame because interactable, the colours or a canvas group can change without a
// pointer event.
void Selectable::LateUpdate() { ApplyTint(); }
