#pragma once
// A collision as one of the two objects sees it: the other collider, where they touch and how
// fast they met.
#include <vector>

#include "engine/math/Vector3.h"

namespace sl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;                    // world point between the two surfaces
  Vector3 normal;                   // unit, from the other collider's surface towards this one
  float separation = 0.0f;          // distance between the surfaces (< 0: overlap) [Units: world]
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's rigidbody, or nullptr
  Transform* transform = nullptr;    // the other rigidbody's transform, else the other collider's
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;          // the other's velocity minus this one's, just before they met

  // Contact i; default values when there is no such contact.
  ContactPoint GetContact(int i) const { return i >= 0 && i < static_cast<int>(contacts.size()) ? contacts[static_cast<size_t>(i)] : ContactPoint{}; }
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace sl
