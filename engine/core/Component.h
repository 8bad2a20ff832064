#pragma once
// A part of a game object. The runtime calls the lifecycle hooks below; each
// has an empty default body.

#include <string>
#include <vector>

#include "engine/core/Object.h"

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject = nullptr;  // never null once attached
    Transform* transform = nullptr;    // the owner's transform

    // Once, when the owner first becomes active in the hierarchy (or at once
    // when added to an active object). Other objects may still be unawake.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    // Once, after all creations of a scene load, or before the first update
    // of a component that became active later.
    virtual void Start() {}
    // Each time the component stops being enabled on an active object. Its
    // object may be deactivating: routines owned by it are ending.
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed or its scene unloads.
    virtual void OnDestroy() {}

    // Components without an enabled switch are always enabled.
    virtual bool isEnabled() const { return true; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    const std::string& name() const;

protected:
    Component() = default;
    Component(const Component&) = default;

private:
    friend class GameObject;
    friend class Runtime;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;  // removed from its object
};
