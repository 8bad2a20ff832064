/*
 * Turns a radius and the world scale into a Bullet sphere. DescribeShape records the fields in a
 * key, and BuildShape and Rescale both get their radius from that key through WorldRadius, so a
 * new sphere and a resized one agree.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ColliderRegistration.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Pose.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeMath.h"

template <>
const bool ComponentTable<SphereCollider>::registered =
    ColliderRegistration<SphereCollider>("SphereCollider")
        .Property<float>(
            "radius", [](const SphereCollider& c) { return c.radius(); }, [](SphereCollider& c, float v) { c.radius(v); })
        .Commit();

// Setting the same radius again costs no shape change.
void SphereCollider::radius(float value) {
    if (value == radius_) return;
    radius_ = value;
    ShapeChanged();
}

Bounds SphereCollider::bounds() const {
    const Pose pose = Pose::World(*transform);
    Bounds b;
    b.center = pose.TransformPoint(center());
    // The absolute values let a negative radius or a mirrored scale still give a valid box: radius
    // 0.5 under scale (1, -3, 2) gives 1.5.
    b.extents = Vector3(std::fabs(radius_) * ShapeMath::MaxAbs(pose.scale));
    return b;
}

void SphereCollider::DescribeShape(ShapeKey& key) const {
    key.kind = 2;
    key.a = radius_;
    key.center = center();
}

namespace {
// The radius of the Bullet sphere, m; not finite when the fields make none.
float WorldRadius(const ShapeKey& key) {
    // A radius of 0 ends up as kMinExtent, while NaN and infinity pass through for the callers to
    // reject.
    const float r = std::fabs(key.a) * ShapeMath::MaxAbs(key.scale);
    return ShapeMath::Finite(r) ? std::max(r, ShapeMath::kMinExtent) : r;
}

float Volume(float radius) { return 4.0f / 3.0f * Mathf::PI * radius * radius * radius; }
}  // namespace

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(const ShapeKey& key) const {
    const float r = WorldRadius(key);
    if (!ShapeMath::Finite(r)) {
        WarnOnce("SphereCollider radius is not a number; the sphere is left out of the physics world");
        return nullptr;
    }
    auto out = std::make_unique<ColliderShape>(std::make_unique<btSphereShape>(r));
    out->volume = Volume(r);
    return out;
}

// Resizes the existing Bullet sphere in place. The cast relies on the shape having come from
// BuildShape above. On false nothing has been changed.
bool SphereCollider::Rescale(ColliderShape& shape, const ShapeKey& key) const {
    const float r = WorldRadius(key);
    if (!ShapeMath::Finite(r)) return false;  // BuildShape reports it
    // The margin follows, as in the constructor: a sphere is all margin.
    static_cast<btSphereShape&>(*shape.shape).setUnscaledRadius(r);
    // The volume has to follow the radius, since it grows with the cube: doubling the radius makes
    // it eight times as large.
    shape.volume = Volume(r);
    return true;
}

void SphereCollider::LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const {
    localCenter = center() * scale;
    halfExtents = Vector3(std::fabs(radius_) * ShapeMath::MaxAbs(scale));
}
