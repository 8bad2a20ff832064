#pragma once
// Finding components by their registered type name, as scene files, prefab
// overrides and button bindings name them.

class Component;
class ComponentType;
class GameObject;

class ComponentLookup {
public:
    // True when the component's registered type is `type` or derives from it
    // through registered bases.
    static bool IsA(const Component& component, const ComponentType& type);
    // The first component of that type on the object, or null.
    static Component* Find(const GameObject& object, const ComponentType& type);
};
