/*
 * Turns a radius, a height and an axis into a Bullet capsule. Scaled does the shared arithmetic,
 * so the built shape, the world bounds and the local box agree on how a scale acts. DescribeShape
 * stores the unscaled values and a valid axis in the key, and BuildShape reads them from there,
 * except that Scaled takes radius and height from the members.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ColliderRegistration.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Pose.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeMath.h"

template <>
const bool ComponentTable<CapsuleCollider>::registered = ColliderRegistration<CapsuleCollider>("CapsuleCollider")
                            .Property<float>(
                                "radius", [](const CapsuleCollider& c) { return c.radius(); },
                                [](CapsuleCollider& c, float v) { c.radius(v); })
                            .Property<float>(
                                "height", [](const CapsuleCollider& c) { return c.height(); },
                                [](CapsuleCollider& c, float v) { c.height(v); })
                            .Property<int32_t>(
                                "direction", [](const CapsuleCollider& c) { return c.direction(); },
                                [](CapsuleCollider& c, int32_t v) { c.direction(v); })
                            .Commit();

void CapsuleCollider::radius(float value) {
    if (value == radius_) return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    if (value == height_) return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::direction(int32_t value) {
    if (value == direction_) return;
    direction_ = value;
    ShapeChanged();
}

// Any direction outside 0 to 2 counts as 1, so the result can always index a vector.
int CapsuleCollider::axis() const { return direction_ >= 0 && direction_ <= 2 ? direction_ : 1; }

void CapsuleCollider::Scaled(const Vector3& scale, int ax, float& r, float& halfSegment) const {
    const Vector3 s = glm::abs(scale);
    // The caps stay round, so the larger of the two cross scales sets the radius. With the default
    // radius 0.5 and height 2, scale (1, 1, 1) gives r 0.5 and halfSegment 0.5. Scale (2, 1, 1)
    // gives r 1 and halfSegment 0: a sphere.
    const float across = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
    r = std::fabs(radius_) * across;
    halfSegment = std::max(0.0f, std::fabs(height_) * s[ax] * 0.5f - r);
}

Bounds CapsuleCollider::bounds() const {
    const Pose pose = Pose::World(*transform);
    float r, halfSegment;
    Scaled(pose.scale, axis(), r, halfSegment);
    Vector3 along(0, 0, 0);
    along[axis()] = halfSegment;
    const Vector3 c = pose.TransformPoint(center());
    const Vector3 tip = pose.rotation * along;
    Bounds b;
    b.center = c;
    // The box around a capsule is the box around its segment grown by the radius. This is tighter
    // than the base method, which would enclose a rotated box.
    b.extents = glm::abs(tip) + Vector3(r);
    return b;
}

void CapsuleCollider::DescribeShape(ShapeKey& key) const {
    key.kind = 3;
    key.a = radius_;
    key.b = height_;
    // The key holds the corrected axis, so directions 7 and 1 describe the same shape.
    key.c = static_cast<float>(axis());
    key.center = center();
    if (direction_ != axis()) WarnOnce("CapsuleCollider direction must be 0, 1 or 2; using 1 (y)");
}

std::unique_ptr<ColliderShape> CapsuleCollider::BuildShape(const ShapeKey& key) const {
    const int ax = static_cast<int>(key.c);
    float r, halfSegment;
    Scaled(key.scale, ax, r, halfSegment);
    if (!ShapeMath::Finite(r) || !ShapeMath::Finite(halfSegment)) {
        WarnOnce("CapsuleCollider size is not a number; the capsule is left out of the physics world");
        return nullptr;
    }
    r = std::max(r, ShapeMath::kMinExtent);
    std::unique_ptr<btCollisionShape> shape;
    // Bullet's capsule height is the distance between the cap centres, without the caps, hence
    // twice halfSegment.
    if (ax == 0) shape = std::make_unique<btCapsuleShapeX>(r, 2 * halfSegment);
    else if (ax == 2) shape = std::make_unique<btCapsuleShapeZ>(r, 2 * halfSegment);
    else shape = std::make_unique<btCapsuleShape>(r, 2 * halfSegment);
    auto out = std::make_unique<ColliderShape>(std::move(shape));
    // Cylinder plus the two caps as one sphere: r 0.5 and halfSegment 0.5 give about 0.785 + 0.524
    // = 1.309.
    out->volume = Mathf::PI * r * r * (2 * halfSegment) + 4.0f / 3.0f * Mathf::PI * r * r * r;
    return out;
}

void CapsuleCollider::LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const {
    float r, halfSegment;
    Scaled(scale, axis(), r, halfSegment);
    localCenter = center() * scale;
    halfExtents = Vector3(r);
    halfExtents[axis()] += halfSegment;
}
