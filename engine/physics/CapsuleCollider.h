#pragma once
// A capsule centred on `center`, `height` long end to end (caps included)
// along the local axis `direction`.

#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius() const { return radius_; }  // metres before the object's scale
    void radius(float value);
    float height() const { return height_; }  // metres end to end, before the object's scale
    void height(float value);
    int32_t direction() const { return direction_; }  // 0: local x, 1: local y, 2: local z
    void direction(int32_t value);

    Bounds bounds() const override;
    void DescribeShape(ShapeKey& key) const override;
    std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const override;

protected:
    void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const override;

private:
    // The scaled radius and the half length of the segment between the caps.
    void Scaled(const Vector3& scale, int axis, float& r, float& halfSegment) const;
    int axis() const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};
