/*
 * Registers the concrete physics components with the type registry, and the kinds of physics
 * reference that content fields may hold.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sl {

// Collider is registered only as a reference kind, not as a type, so a field can refer to a
// collider without naming its shape.
void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<BoxCollider>();
  r.Register<SphereCollider>();
  r.Register<CapsuleCollider>();
  r.Register<MeshCollider>();
  r.Register<Rigidbody>();
  r.Register<CharacterJoint>();
  // Fields of other components may refer to these.
  ContentFieldKinds::RegisterRef<Collider>();
  ContentFieldKinds::RegisterRef<Rigidbody>();
}

}  // namespace sl
