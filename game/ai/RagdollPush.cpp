/*
 * Splits a shot's impulse between the struck bone and the whole ragdoll, so that the two shares
 * add up to the full impulse.
 */
#include "game/ai/RagdollPush.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace sl::game {

void PushRagdoll(GameObject* body, Rigidbody* struck, const Vector3& impulse, float kick) {
  if (!struck) return;
  if (!body) body = struck->gameObject();
  std::vector<Rigidbody*> bones = body->GetComponentsInChildren<Rigidbody>(true);
  float mass = 0.0f;
  for (Rigidbody* rb : bones) mass += rb->mass();
  float size = impulse.magnitude();
  // Both values are divisors below; without them the struck bone takes the impulse alone.
  if (mass <= 0.0f || size <= 0.0f) {
    struck->AddForce(impulse, ForceMode::Impulse);
    return;
  }
  // With impulse 300, bone mass 4 and kick 4, own is 16; the other 284 over a total mass of 70
  // adds about 4.06 of speed to each bone.
  float own = Mathf::Min(size, struck->mass() * Mathf::Max(0.0f, kick));
  struck->AddForce(impulse * (own / size), ForceMode::Impulse);
  // The rest as one speed for the whole body.
  Vector3 deltaV = impulse * ((size - own) / size / mass);
  for (Rigidbody* rb : bones) rb->AddForce(deltaV, ForceMode::VelocityChange);
}

}  // namespace sl::game
