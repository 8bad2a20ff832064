/*
 * Sets the button's interactable flag anew in each LateUpdate from the menu's selected aeroplane,
 * so a purchase or a new selection takes effect without having to notify this component. With no
 * menu present the button stays locked.
 */
#include "game/menu/OwnedPlaneGate.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/menu/MMScript.h"

void OwnedPlaneGate::OnEnable() {
    if (!button) button = GetComponent<Button>();
    LateUpdate();
}

void OwnedPlaneGate::LateUpdate() {
    Button* fly = button.get();
    if (!fly) return;
    MMScript* menu = MMScript::mm.get();
    fly->interactable = menu && MMScript::IsOwned(menu->selectedPlane);
}

template <>
const bool ComponentTable<OwnedPlaneGate>::registered = ComponentRegistration<OwnedPlaneGate>("OwnedPlaneGate")
                            .Field("button", &OwnedPlaneGate::button)
                            .Commit();
