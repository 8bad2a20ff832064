/*
 * Copies object trees in a fixed order: objects, then components, then references between them,
 * and activation last. CopyTree does the first three and returns an inactive root with a map from
 * originals to copies; its callers set the world pose where needed and then activate the root.
 * CopyOwner uses the map to find the copy of one component. Prefab files take another path,
 * through the current SceneLibrary.
 */
#include "engine/scene_io/Instantiate.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene_io/SceneLibrary.h"

namespace {
std::string TypeName(const Component& c) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(c).name();
}

struct Copy {
    GameObject* root = nullptr;
    std::unordered_map<Object*, Object*> counterpart;  // original -> copy
};

// The copy is built below an inactive root so that no hook runs on a half
// copied tree; the root takes the original's activeSelf last.
Copy CopyTree(GameObject* original, Transform* parent) {
    struct Node {
        GameObject* original;
        int parent;  // index in nodes, -1 for the root
    };
    // The list grows while the loop walks it, so each parent comes before its children. A root
    // with children A and B, and C below A, gives the parent indices -1, 0, 0, 1. It is complete
    // before the first copy is made, so a `parent` inside the original's own tree does not make
    // the copy include itself.
    std::vector<Node> nodes{{original, -1}};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (Transform* child : nodes[i].original->transform->children())
            nodes.push_back({child->gameObject, static_cast<int>(i)});

    Copy copy;
    std::vector<GameObject*> made;
    for (const Node& n : nodes) {
        const GameObject* from = n.original;
        const bool isRoot = n.parent < 0;
        GameObject* to = GameObject::Create(isRoot ? from->name + "(Clone)" : from->name,
                                            isRoot ? parent : made[static_cast<std::size_t>(n.parent)]->transform);
        to->SetActive(isRoot ? false : from->activeSelf());
        to->tag = from->tag;
        to->layer = from->layer;
        to->transform->localPosition(from->transform->localPosition());
        to->transform->localRotation(from->transform->localRotation());
        to->transform->localScale(from->transform->localScale());
        copy.counterpart[n.original] = to;
        // The transform comes with the new object and is not cloned, so its pair is entered here
        // and the component loop passes over it.
        copy.counterpart[n.original->transform] = to->transform;
        made.push_back(to);
    }
    copy.root = made.front();

    std::vector<std::pair<Component*, const ComponentType*>> copied;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        GameObject* from = nodes[i].original;
        std::vector<Component*> components;
        for (const auto& c : from->components()) components.push_back(c.get());
        for (Component* c : components) {
            if (c == from->transform) continue;
            const ComponentType* type = TypeRegistry::Of(*c);
            if (!type || !type->clone) {
                Debug::LogError("Instantiate '" + from->Path() + "': component type '" + TypeName(*c) + "' is " +
                                (type ? "not copyable" : "not registered") + "; the copy goes without it");
                continue;
            }
            // Component's copy constructor copies no lifecycle state, so the
            // copy wakes, enables and starts on its own.
            Component* to = type->clone(*c, *made[i]);
            copy.counterpart[c] = to;
            copied.emplace_back(to, type);
        }
    }

    // Built once all components exist, since a field may point to one that is copied later. What
    // is not in the map is returned unchanged: null, objects outside the tree, and components that
    // were left out of the copy.
    const RefRemap remap = [&copy](Object* o) -> Object* {
        auto it = copy.counterpart.find(o);
        return it == copy.counterpart.end() ? o : it->second;
    };
    for (auto [component, type] : copied)
        for (const FieldInfo* f : type->AllFields())
            if (f->remap) f->remap(component, remap);
    return copy;
}

// Instantiate(original, parent) with the correspondence kept.
Copy Place(GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original is none");
        // An empty result has a null root and an empty map, from which the callers return null.
        return {};
    }
    Copy copy = CopyTree(original, parent);
    // Below a parent the local pose already copied stands. As a root, the copy needs the world
    // pose: an original at local x = 1 under an unrotated, unscaled parent at x = 10 goes to 11,
    // not 1. The scale remains the local one.
    if (!parent) {
        copy.root->transform->position(original->transform->position());
        copy.root->transform->rotation(original->transform->rotation());
    }
    copy.root->SetActive(original->activeSelf());
    return copy;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) { return Place(original, parent).root; }

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original is none");
        return nullptr;
    }
    Copy copy = CopyTree(original, parent);
    // Placed while still inactive, so hooks run by the activation below find the object at its
    // final pose.
    copy.root->transform->position(position);
    copy.root->transform->rotation(rotation);
    copy.root->SetActive(original->activeSelf());
    return copy.root;
}

Component* instantiate_detail::CopyOwner(Component* original, Transform* parent) {
    Copy copy = Place(original ? original->gameObject : nullptr, parent);
    auto it = copy.counterpart.find(original);
    // Null for a null original, and also when the component could not be copied; in that case the
    // copied object still exists in the scene.
    return it == copy.counterpart.end() ? nullptr : static_cast<Component*>(it->second);
}

GameObject* InstantiatePrefab(const std::string& contentRelativePath, Transform* parent) {
    SceneLibrary* library = SceneLibrary::Current();
    if (!library) {
        Debug::LogError("InstantiatePrefab '" + contentRelativePath + "': no content folder (SceneLibrary::Install)");
        return nullptr;
    }
    return library->InstantiatePrefab(contentRelativePath, parent);
}
