#pragma once
// A sphere centred on `center`. Under a non-uniform scale it takes the
// largest axis, staying a sphere.

#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    // Metres before the object's scale.
    float radius() const { return radius_; }
    void radius(float value);

    Bounds bounds() const override;
    void DescribeShape(ShapeKey& key) const override;
    std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const override;
    bool Rescale(ColliderShape& shape, const ShapeKey& key) const override;

protected:
    void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const override;

private:
    float radius_ = 0.5f;
};
