/*
 * Switches the active flag of its own object and registers the operations by name for bindings to
 * call.
 */
#include "engine/scene_io/ObjectActivator.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

void ObjectActivator::SetActive(bool value) { gameObject->SetActive(value); }
// Flips the object's own flag, not its state in the hierarchy: below an inactive parent the flag
// changes but the object stays inactive.
void ObjectActivator::Toggle() { gameObject->SetActive(!gameObject->activeSelf()); }

template <>
const bool ComponentTable<ObjectActivator>::registered = ComponentRegistration<ObjectActivator>("ObjectActivator")
                            .Op("SetActive", &ObjectActivator::SetActive)
                            .Op("Show", &ObjectActivator::Show)
                            .Op("Hide", &ObjectActivator::Hide)
                            .Op("Toggle", &ObjectActivator::Toggle)
                            .Commit();
