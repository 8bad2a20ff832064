#pragma once
// The parts a world trigger expects on its own object. A missing one is a
// scene mistake: it is named in the log and the trigger carries on without it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

template <class T>
T* RequiredComponent(const Component& owner, const char* typeName) {
    T* part = owner.GetComponent<T>();
    if (!part) Debug::LogWarning("'" + owner.gameObject->Path() + "' has no " + typeName);
    return part;
}
