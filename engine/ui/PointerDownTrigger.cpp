#include "engine/ui/PointerDownTrigger.h"

#include "engine/reflect/TypeRegistry.h"

void PointerDownTrigger::OnPointerDown(PointerEventData&) {
    // A binding may change the list (or destroy this object): run a copy.
    const std::vector<ButtonBinding> bindings = onPointerDown;
    for (const ButtonBinding& binding : bindings) binding.Invoke();
}

template <>
const bool ComponentTable<PointerDownTrigger>::registered =
    ComponentRegistration<PointerDownTrigger>("PointerDownTrigger").Field("onPointerDown", &PointerDownTrigger::onPointerDown).Commit();
