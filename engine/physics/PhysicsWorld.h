#pragma once
// The physics world of the running application, over Bullet. It owns the simulation, keeps it in
// step with the colliders and rigidbodies of the scene, steps once per fixed step, writes dynamic
// bodies back to their transforms and then reports trigger and collision contacts.
//
// Each step: bodies and colliders whose transforms moved are synced (kinematic bodies follow
// their transforms), forces are applied, the world steps once by dt, dynamic bodies drive their
// transforms, and then, in the order of the colliders' creation, OnTriggerEnter / Stay / Exit and
// OnCollisionEnter go to the components of both objects (and of the rigidbodies' objects). A pair
// is reported only when one side has a rigidbody. Handlers may destroy or deactivate anything.
//
// Queries see every transform moved since the last step: the colliders' and bodies' transforms
// are watched, and a query first brings in the ones that moved (nothing when none did). The
// work is split by job: PhysicsScene (records, sync, step), PhysicsContacts (pair rules and
// callbacks) and PhysicsQueries (rays, sweeps, overlaps).
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

namespace sl {

class CharacterJoint;
class Collider;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running application, made on first use.
  static PhysicsWorld& Get();
  // The world of the running application, or nullptr when none has been made.
  static PhysicsWorld* Find();

  int order() const override { return -100; }
  void FixedStep(float dt) override;

  // Called by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void ForgetCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void BodyChanged(Rigidbody* rb);
  // The body has input for the next step (forces, velocities, moves, sleep requests).
  void BodyInput(Rigidbody* rb);
  void AddJoint(CharacterJoint* j);
  void RemoveJoint(CharacterJoint* j);
  void JointChanged(CharacterJoint* j);

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                  QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance,
                  int layerMask, QueryTriggerInteraction triggers);
  void OverlapSphere(const Vector3& centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                     std::vector<Collider*>& out, bool firstOnly = false);

  void IgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);
  // Syncs every moved transform now.
  void SyncTransforms();

  // Bullet's own closest-hit ray test (its standard callback, no layers or triggers) on this
  // world, for comparison in benchmarks; fills the hit point.
  bool RaycastBaseline(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3* point);
  // Colliders and bodies in the world.
  int colliderCount() const;
  int bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  static inline PhysicsWorld* current_ = nullptr;
};

}  // namespace sl
