/*
 * Resolves a hit's collider to its rigidbody or transform at the time of the call, giving nullptr
 * when nothing was struck.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sl {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
  return collider->transform();
}

}  // namespace sl
