#pragma once
// Position, rotation and scale of a game object, and its place in the
// hierarchy. World values are derived from the parent chain on demand.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Transform : public Component {
public:
    Transform() { Touch(); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays; null makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    Transform* Find(const std::string& path) const;  // child path "a/b", or null
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    const Vector3& localPosition() const { return localPosition_; }
    void localPosition(const Vector3& v) {
        localPosition_ = v;
        Touch();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    const Vector3& localScale() const { return localScale_; }
    void localScale(const Vector3& v) {
        localScale_ = v;
        Touch();
    }
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void localEulerAngles(const Vector3& e) { localRotation(Quat::Euler(e)); }

    Vector3 position() const;
    void position(const Vector3& world);
    Quaternion rotation() const;
    void rotation(const Quaternion& world);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void eulerAngles(const Vector3& e) { rotation(Quat::Euler(e)); }
    // Product of the scales up the chain (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }

    Vector3 InverseTransformDirection(const Vector3& world) const { return Quat::Inverse(rotation()) * world; }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vec3::up);

    // The pose clock ticks at every change of any transform's local position,
    // rotation, scale or parent (setting a value equal to the old one counts),
    // and each transform keeps the tick of its own last change. Nothing on the
    // way from this transform to the root changed after `tick` when this is
    // true, so its world pose is as it was then (the physics world's scan of
    // static colliders reads it so).
    static uint64_t poseClock() { return poseClock_; }
    bool PoseUnchangedSince(uint64_t tick) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->poseChanged_ > tick) return false;
        return true;
    }

private:
    friend class GameObject;
    friend class Runtime;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    uint64_t poseChanged_ = 0;
    static inline uint64_t poseClock_ = 0;

    void Touch() { poseChanged_ = ++poseClock_; }
};
