/*
 * Forwards component registration, settings and queries to one Impl that holds the scene, the
 * contact rules and the query code. A component's record_ pointer doubles as its registration
 * mark: add calls return when it is set, and remove and change calls do nothing when it is null.
 * The ray, sphere cast and overlap calls turn away unusable input, bring moved transforms into
 * Bullet and only then search. A fixed step simulates first and dispatches contacts afterwards.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace sl {

// Member order matters: the scene keeps a reference to contacts as its pair rule and queries is
// built on the scene, so contacts is constructed first and destroyed last.
struct PhysicsWorld::Impl {
  PhysicsContacts contacts;
  PhysicsScene scene{contacts};
  PhysicsQueries queries{scene};
  bool queriesHitTriggers = true;

  // Contacts and scene need each other, so the scene is handed over here, once both exist.
  Impl() { contacts.Bind(scene); }

  // An explicit Collide wins over the world's flag, UseGlobal follows the flag, and any other
  // value leaves triggers out.
  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { current_ = this; }

PhysicsWorld::~PhysicsWorld() {
  // The newest world takes current_, so an older one must not clear it on its way out.
  if (current_ == this) current_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  if (current_) return *current_;
  return *Application::instance().GetOrCreateSubsystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() { return current_; }

void PhysicsWorld::FixedStep(float dt) {
  // A zero or negative dt skips the contact callbacks as well as the simulation.
  if (dt <= 0.0f) return;
  static const int kPhysicsScope = Profiler::Id("physics");
  ProfileScope scope(kPhysicsScope);
  impl_->scene.Step(dt);
  impl_->contacts.Dispatch();
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->record_) return;
  c->record_ = impl_->scene.AddCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  ColliderRecord* r = c->record_;
  if (!r) return;
  // The scene frees the record, so the component lets go of it first and contacts drops it while
  // it is still valid.
  c->record_ = nullptr;
  impl_->contacts.Forget(r);
  impl_->scene.RemoveCollider(r);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (c->record_) impl_->scene.MarkDirty(c->record_);
}

// Ignored pairs are keyed by instance id rather than by record, so this works for a collider that
// has no record.
void PhysicsWorld::ForgetCollider(Collider* c) { impl_->contacts.ForgetIgnores(c->GetInstanceID()); }

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->record_) return;
  PhysicsScene& scene = impl_->scene;
  rb->record_ = scene.AddBody(rb);
  // Colliders below may now move with this body, bodies below may ride it, and joints missing a
  // body may find it.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->record_) scene.MarkDirty(c->record_);
  // The search starts at rb's own object, hence the test that leaves rb out. Bodies without a
  // record are not registered and have nothing to rebuild.
  for (Rigidbody* below : rb->gameObject()->GetComponentsInChildren<Rigidbody>(true))
    if (below != rb && below->record_) scene.MarkDirty(below->record_);
  scene.MarkUnboundJoints();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  BodyRecord* b = rb->record_;
  if (!b) return;
  rb->record_ = nullptr;
  impl_->scene.RemoveBody(b);
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
  if (rb->record_) impl_->scene.MarkDirty(rb->record_);
}

void PhysicsWorld::BodyInput(Rigidbody* rb) {
  if (rb->record_) impl_->scene.MarkInput(rb->record_);
}

void PhysicsWorld::AddJoint(CharacterJoint* j) {
  if (j->record_) return;
  j->record_ = impl_->scene.AddJoint(j);
}

void PhysicsWorld::RemoveJoint(CharacterJoint* j) {
  JointRecord* r = j->record_;
  if (!r) return;
  j->record_ = nullptr;
  impl_->scene.RemoveJoint(r);
}

void PhysicsWorld::JointChanged(CharacterJoint* j) {
  if (j->record_) impl_->scene.MarkDirty(j->record_);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
  float len = direction.magnitude();
  // The comparisons are negated so that NaN fails them too. The direction is then normalized,
  // which keeps maxDistance in world units: direction (0, 0, 2) with maxDistance 5 searches 5
  // units, not 10.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
  impl_->scene.SyncForQuery();
  return impl_->queries.Raycast(origin, direction / len, maxDistance, layerMask, impl_->HitsTriggers(triggers), hit);
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
  // Cleared before the input checks, so rejected input leaves an empty list and not the caller's
  // earlier results.
  out.clear();
  float len = direction.magnitude();
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return;
  impl_->scene.SyncForQuery();
  impl_->queries.RaycastAll(origin, direction / len, maxDistance, layerMask, impl_->HitsTriggers(triggers), out);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  float len = direction.magnitude();
  // A radius of zero is refused here, while OverlapSphere accepts it.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  impl_->scene.SyncForQuery();
  return impl_->queries.SphereCast(origin, radius, direction / len, maxDistance, layerMask,
                                   impl_->HitsTriggers(triggers), hit);
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& out, bool firstOnly) {
  out.clear();
  if (!(radius >= 0.0f)) return;
  impl_->scene.SyncForQuery();
  impl_->queries.OverlapSphere(centre, radius, layerMask, impl_->HitsTriggers(triggers), firstOnly, out);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  // Ids identify the pair, so colliders that are not registered can be given too; their records
  // are then passed as null.
  impl_->contacts.Ignore(a->GetInstanceID(), b->GetInstanceID(), ignore, a->record_, b->record_);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return impl_->contacts.Ignored(a->GetInstanceID(), b->GetInstanceID());
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  PhysicsScene& scene = impl_->scene;
  uint32_t m1 = scene.layerMask(layer1), m2 = scene.layerMask(layer2);
  const uint32_t old1 = m1, old2 = m2;
  // Both masks are changed to keep the relation symmetric. Ignoring layers 3 and 5 gives b1 = 8
  // and b2 = 32: layer 3 loses bit 5 and layer 5 loses bit 3. When both layers are the same, m1
  // and m2 end up equal, so the second write repeats the first.
  const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  if (ignore) {
    m1 &= ~b2;
    m2 &= ~b1;
  } else {
    m1 |= b2;
    m2 |= b1;
  }
  scene.SetLayerMask(layer1, m1);
  scene.SetLayerMask(layer2, m2);
  // Objects already in the world must be added again for their filters and pairs to follow the new
  // masks. That touches all of them, so it is skipped when neither mask changed.
  if (m1 != old1 || m2 != old2) scene.ReAddAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // A layer outside 0-31 counts as not ignored; the check also keeps the shift and the mask lookup
  // in range.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (impl_->scene.layerMask(layer1) & (1u << layer2)) == 0;
}

Vector3 PhysicsWorld::gravity() const { return impl_->scene.gravity(); }

void PhysicsWorld::SetGravity(const Vector3& g) { impl_->scene.SetGravity(g); }

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

// Calls Sync directly, without the test for pending changes that queries make first.
void PhysicsWorld::SyncTransforms() { impl_->scene.Sync(); }

// Does not sync, so transforms moved since the last sync are still at their old place here. The
// length is capped at kMaxRayLength because Bullet takes an end point, which an infinite
// maxDistance could not give.
bool PhysicsWorld::RaycastBaseline(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   Vector3* point) {
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction.normalized() * std::min(maxDistance, PhysicsQueries::kMaxRayLength));
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  impl_->scene.world().rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (point) *point = FromBt(cb.m_hitPointWorld);
  return true;
}

int PhysicsWorld::colliderCount() const { return impl_->scene.colliderCount(); }
int PhysicsWorld::bodyCount() const { return impl_->scene.bodyCount(); }

}  // namespace sl
