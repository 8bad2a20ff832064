#pragma once
// A node of a scene: name, tag, layer, activation, a Transform and components.
// Objects are owned by their scene; code holds them through Ref across frames.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

class Scene;

class GameObject : public Object {
public:
    // A new object in `parent`'s scene, or in the active scene when parent is
    // null. Active objects run Awake/OnEnable of their components as they are
    // added (not while their scene is being built). A parent that is being
    // destroyed is refused with a warning: the object is made a root.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int32_t layer = 0;
    Transform* transform = nullptr;  // never null

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the activation or deactivation hooks of this object and its
    // descendants inside this call, parent before child.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AttachComponent(Made(std::make_unique<T>(std::forward<Args>(args)...))));
    }
    // A component just made (or copied) as a T, told which of the runtime's
    // passes its type has hooks for.
    template <class T> static std::unique_ptr<T> Made(std::unique_ptr<T> component) {
        if constexpr (std::is_base_of_v<Behaviour, T>) component->passes_ = Behaviour::PassesOf<T>();
        return component;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        return FindComponent<T>([](const T&) { return true; });
    }
    // The first component that is a T and passes `test`, in order; null when none.
    template <class T, class Test> T* FindComponent(const Test& test) const {
        for (const auto& c : components_)
            if (auto* t = TypeCast<T, Component>::Of(c.get()); t && !c->destroyed_ && test(*t)) return t;
        return nullptr;
    }
    // Calls `f` with each component that is a T, in order.
    template <class T, class F> void ForEachComponent(const F& f) const {
        for (const auto& c : components_)
            if (auto* t = TypeCast<T, Component>::Of(c.get()); t && !c->destroyed_) f(*t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Adds them to the end of `out`: walks made every frame keep one list and
    // allocate nothing once it has grown.
    template <class T> void AppendComponents(std::vector<T*>& out) const {
        ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform->children())
            if (T* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        AppendComponentsInChildren(out, includeInactive);
        return out;
    }
    // Adds them to the end of `out`, in the same order (see AppendComponents).
    template <class T> void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (Transform* child : transform->children())
            child->gameObject->AppendComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = transform; t; t = t->parent())
            if (T* c = t->gameObject->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first active object with this tag, in scene order.
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // By name or by path from a scene root ("Canvas/Panel/OK"), active or not.
    static GameObject* Find(const std::string& nameOrPath);

    // The path from the scene root, for messages.
    std::string Path() const;
    // The same path written over `out`, whose room is reused.
    void WritePath(std::string& out) const;

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    explicit GameObject(std::string name);

    void Reparent(Transform* newParent);
    int RootIndex() const;

    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // as the lifecycle hooks have seen it
    bool destroyed_ = false;          // queued for destruction
};

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject->GetComponentsInChildren<T>(inc);
}

// Queues the object (with its children) or component for destruction at the
// end of the frame; until then it is fully alive and Refs read it. Then each
// object, parent before child, runs OnDisable and OnDestroy, and all are
// freed. Destroying a Transform is refused: destroy its object.
void Destroy(Object* object);
// Keeps the object's root alive across scene loads. Marked while its scene
// is being built, it still wakes in file order with that scene.
void DontDestroyOnLoad(GameObject* object);
