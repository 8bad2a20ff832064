/*
 * Keeps isGrounded up to date with a ray cast straight down, whose length comes from the
 * collider's size measured on enabling.
 */
#include "game/missions/PlaneBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"

void PlaneBody::OnEnable() {
    distanceToGround = 0;
    PlaneCollider = GetComponent<Collider>();
    // Extents are half sizes: bounds 3 m high give 1.5, and Update then casts 1.6 m. The value is
    // not measured again while the aeroplane tilts.
    if (Collider* own = PlaneCollider.get()) distanceToGround = own->bounds().extents.y;
}

void PlaneBody::Update() {
    if (!PlaneCollider) return;
    isGrounded = Physics::Raycast(transform->position(), Vec3::down, distanceToGround + kProbeMargin);
}

template <>
const bool ComponentTable<PlaneBody>::registered = ComponentRegistration<PlaneBody>("PlaneBody")
                            .Field("scale", &PlaneBody::scale)
                            .Field("PlaneCollider", &PlaneBody::PlaneCollider)
                            .Field("body", &PlaneBody::body)
                            .Field("isGrounded", &PlaneBody::isGrounded)
                            .Field("distanceToGround", &PlaneBody::distanceToGround)
                            .Commit();
