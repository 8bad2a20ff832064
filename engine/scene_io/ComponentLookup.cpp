/*
 * Decides whether a component is of a registered type by walking from its own type up through the
 * registered bases, and returns an object's first match in component order.
 */
#include "engine/scene_io/ComponentLookup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

bool ComponentLookup::IsA(const Component& component, const ComponentType& type) {
    for (const ComponentType* t = TypeRegistry::Of(component); t;
         t = t->base ? TypeRegistry::Find(*t->base) : nullptr)
        if (t == &type) return true;
    return false;
}

Component* ComponentLookup::Find(const GameObject& object, const ComponentType& type) {
    for (const auto& c : object.components())
        if (IsA(*c, type)) return c.get();
    return nullptr;
}
