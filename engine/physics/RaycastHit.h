#pragma once
// What a ray or sphere cast struck.
#include "engine/math/Vector3.h"

namespace sl {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;             // world point of impact (for sphere casts: on the struck surface)
  Vector3 normal;            // surface normal there, facing the cast
  float distance = 0.0f;     // along the cast from its origin [Units: world]
  Collider* collider = nullptr;  // nullptr: no hit

  // The struck collider's rigidbody, or nullptr.
  Rigidbody* rigidbody() const;
  // The rigidbody's transform when there is one, else the collider's.
  Transform* transform() const;
};

}  // namespace sl
