#include "engine/ui/Button.h"

#include "engine/ui/UiRegistration.h"

template <>
const bool ComponentTable<Button>::registered = SelectableRegistration<Button>("Button")
                            .Field("onClick", &Button::onClick)
                            .Commit();

namespace {
std::function<void(Button&)>& ClickObserver() {
    static std::function<void(Button&)> observer;
    return observer;
}
}  // namespace

void Button::SetClickObserver(std::function<void(Button&)> observer) { ClickObserver() = std::move(observer); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    if (const auto& observer = ClickObserver()) {
        // A copy: the observer may replace itself while it runs.
        const auto call = observer;
        call(*this);
    }
    InvokeOnClick();
    return true;
}

void Button::InvokeOnClick() {
    // Copies: an operation may close the panel, destroy this button or add listeners.
    const std::vector<ButtonBinding> bindings = onClick;
    const std::vector<std::function<void()>> calls = listeners;
    for (const ButtonBinding& b : bindings) b.Invoke();
    for (const auto& call : calls)
        if (call) call();
}
