#pragma once
// A box centred on `center`, `size` long on each local axis.

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    // Metres on each local axis, before the object's scale.
    const Vector3& size() const { return size_; }
    void size(const Vector3& value);

    void DescribeShape(ShapeKey& key) const override;
    std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const override;

protected:
    void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const override;

private:
    Vector3 size_{1, 1, 1};
};
