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
    if (invoking_) {
        const std::vector<ButtonBinding> bindings = onClick;
        const std::vector<std::function<void()>> calls = listeners;
        for (const ButtonBinding& b : bindings) b.Invoke();
        for (const auto& call : calls)
            if (call) call();
        return;
    }
    // Nothing of this button is read after a call that freed it.
    const Ref<Button> self = this;
    invoking_ = true;
    runningBindings_ = onClick;
    runningListeners_ = listeners;
    for (std::size_t i = 0; i < runningBindings_.size(); ++i) {
        runningBindings_[i].Invoke();
        if (!self) return;
    }
    for (std::size_t i = 0; i < runningListeners_.size(); ++i) {
        if (runningListeners_[i]) runningListeners_[i]();
        if (!self) return;
    }
    // The listeners' captures are let go; the bindings keep their strings' room.
    runningListeners_.clear();
    invoking_ = false;
}
