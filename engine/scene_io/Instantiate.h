#pragma once
// Copies of objects made at run time, from objects in a scene (templates) or
// from prefab files.
//
// A copy takes the whole tree below the original: names, tags, layers,
// activeSelf flags, local poses and every component with its field values
// (through the component's copy constructor). References held in registered
// fields that point into the copied tree are re-pointed to the copy; references
// to anything else stay as they are. The copy then starts like any object
// created at run time: Awake and OnEnable at once if it is active in the
// hierarchy, Start before its first Update.

#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// "<name>(Clone)": below `parent` with the original's local pose, or as a root
// of the active scene at the original's world position and rotation.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// At a world position and rotation, below `parent` or as a root.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace instantiate_detail {
// Copies the component's object; returns the copy's counterpart of the component.
Component* CopyOwner(Component* original, Transform* parent);
}

// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return dynamic_cast<T*>(instantiate_detail::CopyOwner(original, parent));
}

// An instance of a prefab file (content-relative, such as "prefabs/Ring.json"),
// parsed once per file, named "<root name>(Clone)". Needs the SceneLibrary;
// null with an error logged when the file does not load.
GameObject* InstantiatePrefab(const std::string& contentRelativePath, Transform* parent = nullptr);
