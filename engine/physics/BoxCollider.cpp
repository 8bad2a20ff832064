/*
 * Turns a size and a centre into a Bullet box. A setter that really changes the size calls
 * ShapeChanged; DescribeShape writes the parameters into a key, and BuildShape takes its measures
 * from that key, not from the members. LocalBox describes the same box to the base class.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/ColliderRegistration.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeMath.h"

template <>
const bool ComponentTable<BoxCollider>::registered =
    ColliderRegistration<BoxCollider>("BoxCollider")
        .Property<Vector3>(
            "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vector3 v) { c.size(v); })
        .Commit();

void BoxCollider::size(const Vector3& value) {
    if (value == size_) return;
    size_ = value;
    ShapeChanged();
}

void BoxCollider::DescribeShape(ShapeKey& key) const {
    key.kind = 1;
    key.a = size_.x;
    key.b = size_.y;
    key.c = size_.z;
    key.center = center();
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(const ShapeKey& key) const {
    // Bullet takes half extents. The abs lets a mirroring scale work: size 2 at scale -3 gives a
    // half extent of 3.
    const Vector3 half = glm::abs(Vector3(key.a, key.b, key.c) * key.scale) * 0.5f;
    if (!ShapeMath::Finite(half)) {
        WarnOnce("BoxCollider size is not a number; the box is left out of the physics world");
        return nullptr;
    }
    // A flat side is raised to kMinExtent, and the volume below uses the raised sides.
    const Vector3 safe = glm::max(half, Vector3(ShapeMath::kMinExtent));
    auto out = std::make_unique<ColliderShape>(std::make_unique<btBoxShape>(btVector3(safe.x, safe.y, safe.z)));
    out->volume = 8.0f * safe.x * safe.y * safe.z;
    return out;
}

void BoxCollider::LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const {
    localCenter = center() * scale;
    halfExtents = glm::abs(size_ * scale) * 0.5f;
}
