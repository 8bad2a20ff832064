/*
 * Forwards a press and its release to one named virtual button, with held_ ensuring that a release
 * is sent once per hold.
 */
#include "game/controls/HoldButton.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/controls/VirtualInputManager.h"

void HoldButton::OnPointerDown(PointerEventData&) {
    held_ = true;
    VirtualInputManager::SetButtonDown(buttonName);
}

void HoldButton::OnPointerUp(PointerEventData&) {
    if (!held_) return;
    held_ = false;
    VirtualInputManager::SetButtonUp(buttonName);
}

// Clearing held_ here keeps a pointer-up that arrives after the disable from sending a second
// release.
void HoldButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    VirtualInputManager::SetButtonUp(buttonName);
}

template <>
const bool ComponentTable<HoldButton>::registered =
    ComponentRegistration<HoldButton>("HoldButton").Field("buttonName", &HoldButton::buttonName).Commit();
