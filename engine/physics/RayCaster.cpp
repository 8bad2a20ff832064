/*
 * Finds the nearest solid collider along a ray. The broadphase passes candidate objects to
 * process, which splits compounds into child shapes and tests each one. Boxes, spheres and
 * capsules are solved by formula in the shape's own space, and other shapes go to Bullet's ray
 * test. Both routes end in Report, which shortens distance_ to the best hit so far, so later
 * candidates must be nearer. That state is not reset by Cast.
 */
#include "engine/physics/RayCaster.h"

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/CollisionOwner.h"

using namespace BulletMath;

namespace {
constexpr float kParallel = 1e-12f;

// The range check comes first because shifting by a negative count or by 32 and more is undefined.
bool InLayerMask(const ColliderProxy& p, int32_t mask) {
    const int32_t layer = p.collider->gameObject->layer;
    return layer >= 0 && layer <= 31 && (mask & (int32_t{1} << layer));
}

// Nearest t >= 0 with |o + t d|² = r², the ray starting outside.
bool Sphere(const Vector3& o, const Vector3& d, float r, float& t) {
    // Quadratic with half the usual b. With o = (-5, 0, 0), d = (1, 0, 0) and r = 1: a = 1, b =
    // -5, c = 24, disc = 1, so t = 4. A zero direction gives b = 0 and leaves before the division.
    const float a = Vec3::Dot(d, d);
    const float b = Vec3::Dot(o, d);
    const float c = Vec3::Dot(o, o) - r * r;
    if (c <= 0 || b >= 0) return false;  // inside, or heading away
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return true;
}

// Clips the ray against three pairs of planes. It is in the box from the last entry, tNear, to the
// first exit, tFar, and the axis entered last gives the face that was hit. With h.x = 1, o.x = -3
// and d.x = 1, x spans t = 2 to 4 and the normal is -x.
bool Box(const Vector3& o, const Vector3& d, const Vector3& h, float& t, Vector3& normal) {
    if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes never crosses them, so it either misses outright or this
        // axis sets no limit; dividing could give NaN.
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar || tFar < 0) return false;
    }
    if (axis < 0 || tNear < 0) return false;
    t = tNear;
    normal = Vec3::zero;
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// A capsule along `axis`: the segment from -half to +half, grown by r.
bool Capsule(const Vector3& o, const Vector3& d, int axis, float half, float r, float& t, Vector3& normal) {
    const float along = Mathf::Clamp(o[axis], -half, half);
    Vector3 nearest(0, 0, 0);
    nearest[axis] = along;
    if (Vec3::SqrMagnitude(o - nearest) <= r * r) return false;  // inside
    bool found = false;
    float best = INFINITY;
    // The side: the infinite cylinder, kept where it lies between the caps.
    Vector3 op = o, dp = d;
    // dp is not normalized again after dropping the axis, so tc still counts in lengths of d and
    // can be compared with the cap hits.
    op[axis] = 0;
    dp[axis] = 0;
    float tc;
    if (Vec3::Dot(dp, dp) > kParallel && Sphere(op, dp, r, tc)) {
        const float at = o[axis] + tc * d[axis];
        if (at >= -half && at <= half) {
            best = tc;
            normal = Vec3::Normalized(op + dp * tc);
            found = true;
        }
    }
    // Whole spheres are enough: from outside the capsule, a ray reaches the inner half of a cap
    // sphere only after crossing the side, which has the smaller t. These also catch rays running
    // along the axis.
    for (float end : {-half, half}) {
        Vector3 centre(0, 0, 0);
        centre[axis] = end;
        float ts;
        if (Sphere(o - centre, d, r, ts) && ts < best) {
            best = ts;
            normal = Vec3::Normalized(o + d * ts - centre);
            found = true;
        }
    }
    t = best;
    return found;
}

}  // namespace

// Storing the fraction makes Bullet look only for nearer hits from here on, and setting the object
// is what makes hasHit true.
btScalar RayCaster::Nearest::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = r.m_hitNormalLocal;
    normalInWorld = normalInWorldSpace;
    return r.m_hitFraction;
}

RayCaster::RayCaster(const Vector3& origin, const Vector3& direction, float reach, int32_t layerMask,
                     const btCollisionObject* excluded)
    : origin_(origin), direction_(direction), reach_(reach), layerMask_(layerMask), excluded_(excluded),
      distance_(reach) {
    for (int i = 0; i < 3; ++i) {
        // The large finite value stands in for infinity, which would give NaN when multiplied by
        // zero in the broadphase's box test.
        m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = reach;
}

void RayCaster::Cast(btCollisionWorld& world) {
    world.getBroadphase()->rayTest(ToBt(origin_), ToBt(origin_ + direction_ * reach_), *this);
}

bool RayCaster::process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects without contact response are the triggers. Returning true only skips this object.
    if (object == excluded_ || !object->hasContactResponse()) return true;
    auto* owner = static_cast<CollisionOwner*>(object->getUserPointer());
    if (!owner) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // The child index is also the owner's key, so ColliderAt must follow the order of the
        // compound's children. A lone shape uses -1.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (ColliderProxy* p = owner->ColliderAt(i))
                Test(*p, *object, *compound->getChildShape(i), pose * compound->getChildTransform(i));
    } else if (ColliderProxy* p = owner->ColliderAt(-1)) {
        Test(*p, *object, *shape, pose);
    }
    return true;
}

void RayCaster::Test(ColliderProxy& p, const btCollisionObject& object, const btCollisionShape& shape,
                     const btTransform& pose) {
    if (!InLayerMask(p, layerMask_)) return;
    // Rotation and translation keep lengths, so a t found in local space holds unchanged along the
    // world ray.
    const btTransform inverse = pose.inverse();
    const Vector3 o = FromBt(inverse * ToBt(origin_));
    const Vector3 d = FromBt(inverse.getBasis() * ToBt(direction_));
    float t;
    Vector3 n;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
            if (Exact(shape, o, d, t, n)) Report(p, t, FromBt(pose.getBasis() * ToBt(n)));
            // A miss returns too, so a ray starting inside one of these shapes does not fall
            // through to Bullet's test.
            return;
        default: break;
    }
    Nearest nearest;
    nearest.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin_));
    // The segment ends at the best hit so far, not at reach_, so the fraction below is scaled by
    // distance_: 0.25 of 8 is a hit at 2.
    to.setOrigin(ToBt(origin_ + direction_ * distance_));
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), &shape, pose, nearest);
    if (!nearest.hasHit()) return;
    const btVector3 worldNormal = nearest.normalInWorld ? nearest.normal : pose.getBasis() * nearest.normal;
    Report(p, nearest.m_closestHitFraction * distance_, FromBt(worldNormal));
}

bool RayCaster::Exact(const btCollisionShape& shape, const Vector3& o, const Vector3& d, float& t,
                      Vector3& normal) const {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet stores a box's half extents less the collision margin; this adds it back to
            // get the real faces.
            return Box(o, d, FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()), t, normal);
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            if (!Sphere(o, d, r, t)) return false;
            normal = Vec3::Normalized(o + d * t);
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            return Capsule(o, d, c.getUpAxis(), c.getHalfHeight(), c.getRadius(), t, normal);
        }
        default: return false;
    }
}

void RayCaster::Report(ColliderProxy& p, float t, const Vector3& worldNormal) {
    // The negated test also drops NaN. A first hit exactly at the full reach counts, but a later
    // tie keeps the earlier collider.
    if (!(t >= 0) || t > distance_ || (hit_ && t == distance_)) return;
    distance_ = t;
    normal_ = Vec3::Normalized(worldNormal);
    hit_ = &p;
}
