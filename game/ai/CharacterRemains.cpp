/*
 * Strips a dead character down to its body and lets its bones fall. The two steps are separate
 * calls, so a caller can remove the behaviours first and release the ragdoll later.
 */
#include "game/ai/CharacterRemains.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BodyPart.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace sl::game {

namespace {

// The casts also match derived types, so any collider or renderer class counts as body.
bool PartOfTheBody(Component* c) {
  return c == c->gameObject()->transform() || dynamic_cast<Animator*>(c) || dynamic_cast<Collider*>(c) ||
         dynamic_cast<Rigidbody*>(c) || dynamic_cast<CharacterJoint*>(c) || dynamic_cast<Renderer*>(c) ||
         dynamic_cast<BodyPart*>(c) || dynamic_cast<NavMeshAgent*>(c);
}

}  // namespace

void CharacterRemains::RemoveBehaviours(GameObject* go, const Component* keep) {
  if (!go) return;
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (comp == keep || PartOfTheBody(comp)) continue;
    Object::Destroy(comp);
  }
}

void CharacterRemains::FreeBodies(GameObject* go) {
  if (!go) return;
  for (Rigidbody* rb : go->GetComponentsInChildren<Rigidbody>(true)) {
    // CharacterBody builds the bones kinematic; clearing the flag hands them to the physics.
    rb->SetIsKinematic(false);
    rb->SetVelocity(Vector3::zero);
  }
}

}  // namespace sl::game
