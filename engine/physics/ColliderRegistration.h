#pragma once
// Starts the registration of a collider type with the fields every collider
// has; the caller adds its own and commits.

#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"

template <class T>
ComponentRegistration<T> ColliderRegistration(const char* name) {
    ComponentRegistration<T> r(name);
    r.template Property<bool>(
         "enabled", [](const T& c) { return c.enabled(); }, [](T& c, bool v) { c.enabled(v); })
        .template Property<bool>(
            "isTrigger", [](const T& c) { return c.isTrigger(); }, [](T& c, bool v) { c.isTrigger(v); })
        .template Property<Vector3>(
            "center", [](const T& c) { return c.center(); }, [](T& c, Vector3 v) { c.center(v); });
    return r;
}
