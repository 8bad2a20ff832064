#pragma once
// The components of a few types under one game object, found by one walk of
// its subtree and kept until the subtree changes shape. The pilot reads a
// level's rings, balloons, stars and triggers every frame; searching the
// hierarchy for each type (and for each ring) every frame, and reading the
// world position of each target from its parents several times over, took
// a quarter of a headless frame's CPU and allocated.
//
// The walk is depth first, the root first, inactive objects included. A
// component whose object is active in the hierarchy is one that
// GetComponentsInChildren would find, in the same order: between frames an
// object is active in the hierarchy exactly when it and all its parents are
// active.
//
// The shape is the list of the subtree's objects in walk order, each with
// its handle, its children's transforms, its number of components and the
// serial number of its last component. An object still alive under its
// handle (serials are never reused) with the same children is the same
// object in the same place. Components are only ever appended or taken out,
// keeping the order of the rest (GetComponent answers with the first), so a
// list of the same length and last serial is the same list: had one been
// added since, the last would be new; had one only been taken out, it would
// be shorter. Whatever is added to, removed from or moved within the subtree
// changes the shape. Refresh checks it object by object down the list,
// without a type test and without going from an object to its children, so
// the reads of one object do not wait on those of the one before; it finds
// the subtree unchanged without allocating.
//
// World positions are remembered with the pose clock's tick they were read
// at, and read again only when a transform from the component up to the
// scene root has changed since: a still object costs a walk up its parents,
// not the world matrices of its chain.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

template <class... Ts>
class ComponentIndex {
public:
    // Brings the index up to date with root's subtree; a null root empties it.
    // True when it had to walk the subtree again for its components.
    bool Refresh(const GameObject* root) {
        if (!root) {
            if (nodes_.empty()) return false;
            Clear();
            return true;
        }
        if (Matches(*root)) return false;
        Clear();
        Build(*root, 0);
        childStarts_.push_back(Sizes());
        return true;
    }

    // Built for this root (or, for null, empty). A subtree inside a larger
    // one whose shape is unchanged is unchanged too: its index, refreshed as
    // often as the larger one's, needs no walk of its own then.
    bool Indexes(const GameObject* root) const {
        return root ? !nodes_.empty() && nodes_[0].handle == root->handle() : nodes_.empty();
    }

    // Every T in the subtree, inactive ones too, in walk order.
    template <class T> const std::vector<T*>& All() const { return std::get<Of<T>>(lists_).items; }

    // The first T, in walk order, whose object is active in the hierarchy:
    // the root's GetComponentInChildren<T>().
    template <class T> T* FirstActive() const { return FirstActiveIn<T>(0, All<T>().size()); }

    // Likewise under the root's child number `child`, the child itself first.
    template <class T> T* FirstActiveUnder(std::size_t child) const {
        static_assert(kIndexed<T>, "not a type of this index");
        constexpr std::size_t k = Slot<T>();
        if (child + 1 >= childStarts_.size()) return nullptr;
        return FirstActiveIn<T>(childStarts_[child][k], childStarts_[child + 1][k]);
    }

    // The world position of All<T>()[i].
    template <class T> Vector3 PositionOf(std::size_t i) {
        auto& list = std::get<Of<T>>(lists_);
        Pose& pose = list.poses[i];
        const Transform* t = list.items[i]->transform;
        if (!pose.known || !t->PoseUnchangedSince(pose.tick)) {
            pose.tick = Transform::poseClock();
            pose.position = t->position();
            pose.known = true;
        }
        return pose.position;
    }

private:
    struct Pose {
        bool known = false;
        uint64_t tick = 0;
        Vector3 position{0, 0, 0};
    };
    template <class T> struct Of {
        std::vector<T*> items;
        std::vector<Pose> poses;  // one for each item
    };
    using Counts = std::array<std::size_t, sizeof...(Ts)>;

    template <class T> static constexpr std::size_t Slot() {
        std::size_t k = 0, found = sizeof...(Ts);
        ((std::is_same_v<T, Ts> ? (found = k, ++k) : ++k), ...);
        return found;
    }
    template <class T> static constexpr bool kIndexed = (std::is_same_v<T, Ts> || ...);

    template <class T> T* FirstActiveIn(std::size_t from, std::size_t to) const {
        const auto& items = All<T>();
        for (std::size_t i = from; i < to; ++i)
            if (items[i]->gameObject->activeInHierarchy()) return items[i];
        return nullptr;
    }

    struct Node {
        ObjectHandle handle;
        const GameObject* object;
        const Transform* transform;
        std::size_t end;  // the index after its subtree's last object
        uint32_t components;
        uint32_t lastSerial;
    };

    bool Matches(const GameObject& root) const {
        if (nodes_.empty() || nodes_[0].object != &root) return false;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            if (Object::Lookup(n.handle) != n.object) return false;
            const auto& components = n.object->components();
            if (components.size() != n.components || LastSerial(components) != n.lastSerial) return false;
            std::size_t next = i + 1;  // where its first child's subtree begins
            for (const Transform* child : n.transform->children()) {
                if (next >= n.end || nodes_[next].transform != child) return false;
                next = nodes_[next].end;
            }
            if (next != n.end) return false;
        }
        return true;
    }

    void Build(const GameObject& g, int depth) {
        if (depth == 1) childStarts_.push_back(Sizes());
        const auto& components = g.components();
        const std::size_t at = nodes_.size();
        nodes_.push_back(
            {g.handle(), &g, g.transform, 0, static_cast<uint32_t>(components.size()), LastSerial(components)});
        for (const auto& c : components) (Add<Ts>(c.get()), ...);
        for (const Transform* child : g.transform->children()) Build(*child->gameObject, depth + 1);
        nodes_[at].end = nodes_.size();
    }

    static uint32_t LastSerial(const std::vector<std::unique_ptr<Component>>& components) {
        return components.empty() ? 0 : components.back()->handle().serial;
    }

    template <class T> void Add(Component* c) {
        if (T* t = TypeCast<T, Component>::Of(c)) {
            auto& list = std::get<Of<T>>(lists_);
            list.items.push_back(t);
            list.poses.emplace_back();
        }
    }

    Counts Sizes() const { return {std::get<Of<Ts>>(lists_).items.size()...}; }

    // Emptied keeping the capacity: a rebuild of the same subtree allocates nothing.
    void Clear() {
        nodes_.clear();
        childStarts_.clear();
        ((std::get<Of<Ts>>(lists_).items.clear(), std::get<Of<Ts>>(lists_).poses.clear()), ...);
    }

    std::vector<Node> nodes_;  // the shape
    std::tuple<Of<Ts>...> lists_;
    // For each child of the root, where its items begin in each list; one more at the end.
    std::vector<Counts> childStarts_;
};
