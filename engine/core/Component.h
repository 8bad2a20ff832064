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

    // Each hook may create, activate, deactivate or destroy objects; the
    // runtime's walks re-check everything after each call, and no hook runs
    // twice for one change.
    //
    // Once, when the owner first becomes active in the hierarchy (or at once
    // when added to an active object), even if the component is disabled.
    // Other objects of the same load may not have woken yet.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object; right
    // after Awake the first time.
    virtual void OnEnable() {}
    // Once, after every Awake/OnEnable of a scene load, or just before the
    // first FixedUpdate/Update of a component enabled later.
    virtual void Start() {}
    // Each time the component stops being enabled on an active object, and
    // before OnDestroy. When the object is deactivating, the component's
    // routines end right after this.
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed or its scene
    // unloads, if it ever woke. The object is still readable; it is freed
    // when the hooks of the whole destruction have run.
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
    // A copy (Instantiate) is a new, unattached component: it shares no
    // owner and none of the original's lifecycle history.
    Component(const Component& o) : Object(o) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;
    bool isBehaviour_ = false;  // set by Behaviour, so hot paths need no dynamic_cast
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;  // removed from its object
};
