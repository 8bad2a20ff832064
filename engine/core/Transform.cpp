/*
 * Converts between local and world poses through the parent chain and moves transforms within the
 * hierarchy. World getters recurse up to the root; world setters turn their value into a local one
 * and store it through the local setters, which also tick the pose clock. The relinking itself is
 * left to the game object, which SetParent calls between reading the old world pose and restoring
 * it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace {
// A zero divisor gives 0 instead of infinity, so a flattened axis stays finite: (6, 4, 5) by (2,
// 0, 5) gives (3, 0, 1).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Destruction frees exactly the subtree it began with.
    if (gameObject->destroyed_ || (newParent && newParent->gameObject->destroyed_)) {
        Debug::LogWarning("'" + gameObject->Path() + "' keeps its parent: it or its new parent is being destroyed");
        return;
    }
    // Read before Reparent, because afterwards the same calls would go through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    gameObject->Reparent(newParent);
    if (worldPositionStays) {
        position(worldPos);
        rotation(worldRot);
        localScale(parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// For "a/b" the first pass looks for a child named a and the second looks below it for b. The
// first match among equal names wins, with no return to try the others.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    std::size_t start = 0;
    while (t && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject->name == part) { next = c; break; }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here, which is how SetParent also refuses a transform as its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::position(const Vector3& world) {
    localPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void Transform::rotation(const Quaternion& world) {
    localRotation(parent_ ? Quat::Normalize(Quat::Inverse(parent_->rotation()) * world) : world);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return SafeDivide(Quat::Inverse(rotation()) * (world - position()), lossyScale());
}

void Transform::Rotate(const Vector3& e, bool relativeToSelf) {
    Quaternion q = Quat::Euler(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeToSelf)
        localRotation(Quat::Normalize(localRotation_ * q));
    else
        rotation(Quat::Normalize(q * rotation()));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays.
    if (Vec3::SqrMagnitude(d) > 1e-12f) rotation(Quat::LookRotation(d, up));
}
