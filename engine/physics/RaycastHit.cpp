/*
 * Looks up a hit's body and transform through its collider on each call; null without one.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform : nullptr; }
