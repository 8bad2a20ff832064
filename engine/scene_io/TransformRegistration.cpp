// Transform's entry in the type table, for overrides in prefab instances and
// for the scenario runner ("field Plane Transform.position"). Scene files write
// an object's pose in its "transform" block instead, and Instantiate copies
// poses itself, so this type is never added or cloned as a component.

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

template <>
const bool ComponentTable<Transform>::registered =
    ComponentRegistration<Transform>("Transform")
        .Property<Vector3>(
            "position", [](const Transform& t) { return t.position(); },
            [](Transform& t, Vector3 v) { t.position(v); })
        .Property<Vector3>(
            "localPosition", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, Vector3 v) { t.localPosition(v); })
        // Written and read as Euler degrees [x, y, z].
        .Property<Quaternion>(
            "rotation", [](const Transform& t) { return t.rotation(); },
            [](Transform& t, Quaternion q) { t.rotation(q); })
        .Property<Quaternion>(
            "localRotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, Quaternion q) { t.localRotation(q); })
        .Property<Vector3>(
            "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
            [](Transform& t, Vector3 e) { t.eulerAngles(e); })
        .Property<Vector3>(
            "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, Vector3 e) { t.localEulerAngles(e); })
        .Property<Vector3>(
            "localScale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, Vector3 v) { t.localScale(v); })
        .Commit();
