/*
 * Keeps a Bullet world matched to the engine's colliders, rigidbodies and joints, and carries
 * simulated poses back to their transforms. Changes are queued: adding or marking a record puts it
 * on a list that ProcessDirty empties, colliders before bodies before joints, because rebuilding
 * one kind can dirty the next. Sync then brings over layers and moved transforms, and rebuilds a
 * collider whose parent or scale changed. Step runs the sync, the waiting rigidbody input,
 * Bullet's own step and WriteBack, in that order. Records are held by unique_ptr, so the raw
 * pointers between them survive a reordering of the lists.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sl {

namespace {

// A body falls asleep once its kinetic energy per kilogram has stayed below kSleepEnergy
// [Units: J/kg] for kSleepDelay [Units: s]; the linear and angular halves of the test share it.
constexpr float kSleepEnergy = 0.005f;
// Bullet reads this delay from a global that the constructor sets, so it applies to any Bullet
// world in the process.
constexpr float kSleepDelay = 0.5f;
// Half of v squared equals the energy per kilogram, so the limit is the square root of 2 x 0.005,
// or 0.1 m/s.
const float kSleepSpeed = std::sqrt(2.0f * kSleepEnergy);
// The spin that holds kSleepEnergy about the body's hardest axis, kept between 0.05 and 2 rad/s:
// small parts such as a ragdoll's hands rest with a faint jitter that would keep them awake.
float SleepAngularSpeed(float mass, const btVector3& inertia) {
  // RebuildBody passes a mass of 0 for a kinematic body, which gets the lowest threshold.
  if (mass <= 0.0f) return 0.05f;
  float perKg = std::max({inertia.x(), inertia.y(), inertia.z()}) / mass;
  if (perKg <= 0.0f) return 2.0f;
  // With 0.04 of inertia per kilogram the result is sqrt(0.01 / 0.04) = 0.5 rad/s. With 0.0004 it
  // would be 5, and is held at 2.
  return std::clamp(std::sqrt(2.0f * kSleepEnergy / perKg), 0.05f, 2.0f);
}

// The fixed tree is rebuilt top down once its leaf count has held for this many steps and has
// moved by more than kFixedRebuildShare of the count at the last rebuild.
constexpr int kFixedSettleSteps = 2;
constexpr int kFixedRebuildShare = 4;  // a quarter

Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Number of ancestors, 0 for a root. WriteBack sorts by it so that parents are written before
// their children.
int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// Poses closer than this in every basis entry (and 1e-6 in position) count as the same.
constexpr float kSameBasis = 1e-5f;

bool SameTransform(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() >= 1e-12f) return false;
  const btMatrix3x3 &x = a.getBasis(), &y = b.getBasis();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(x[i][j] - y[i][j]) > kSameBasis) return false;
  return true;
}

// A mesh has its vertices placed relative to the transform and no centre of its own; the other
// kinds are shifted by the collider's centre, which TransformPoint also scales.
void ShapePose(const ColliderRecord& r, Vector3& pos, Quaternion& rot) {
  rot = r.transform->rotation();
  pos = r.kind == ColliderShape::Mesh ? r.transform->position() : r.transform->TransformPoint(r.collider->center());
}
btTransform ShapeWorld(const ColliderRecord& r) {
  Vector3 p;
  Quaternion q;
  ShapePose(r, p, q);
  return Pose(p, q);
}
// Position and rotation only. Scale isn't part of a Bullet transform, so BuildShape puts it into
// the dimensions instead.
btTransform TransformWorld(const Transform* t) { return Pose(t->position(), t->rotation()); }

// Removes x from a list whose entries know their slot.
template <class T>
void EraseSlot(std::vector<std::unique_ptr<T>>& list, T* x) {
  // Constant-time removal: the last entry moves into the gap and learns its new slot. From A B C
  // D, removing B leaves A D C. This destroys x, so it comes last in the Remove methods.
  size_t i = x->slot;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->slot = i;
  }
  list.pop_back();
}

}  // namespace

int LayerOf(const ColliderRecord* r) { return r->collider->gameObject()->layer(); }

// Starts at the parent, so a body never finds itself; FindBody starts at the collider's own
// transform instead. Rigidbodies without a record are passed over and the search goes on upwards.
BodyRecord* PhysicsScene::BodyAbove(const Transform* t) {
  for (const Transform* p = t->parent(); p; p = p->parent())
    for (auto& comp : p->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

BodyRecord* PhysicsScene::HostFor(const BodyRecord* b) {
  // Reads the rigidbody's present flag and not the one kept from the last build, so that bodies
  // waiting for a rebuild already count as what they will be.
  if (!b->rb->isKinematic_) return nullptr;
  // A joint to a dynamic body needs a Bullet body of its own at this end.
  for (const JointRecord* j : b->joints) {
    const BodyRecord* other = j->a == b ? j->b : j->a;
    if (other && !other->rb->isKinematic_) return nullptr;
  }
  BodyRecord* top = nullptr;
  // Climbs until a body above is not kinematic. With hand, forearm and hips all kinematic, the
  // hand's host is the hips and not the forearm, so hosts don't nest.
  for (BodyRecord* a = BodyAbove(b->transform); a && a->rb->isKinematic_; a = BodyAbove(a->transform)) top = a;
  return top;
}

void PhysicsScene::MarkBodiesBelow(const BodyRecord* b) {
  for (Rigidbody* rb : b->rb->gameObject()->GetComponentsInChildren<Rigidbody>(true))
    if (rb != b->rb && rb->record_) MarkDirty(rb->record_);
}

// A rider leaves its host, which is built again without its shapes.
void PhysicsScene::LeaveHost(BodyRecord* b) {
  if (!b->host) return;
  // The host is queued for a rebuild, and until then the body's solids have no carrier, which
  // makes MoveShape pass them over.
  std::erase(b->host->riders, b);
  MarkDirty(b->host);
  for (ColliderRecord* r : b->solids) r->carrier = nullptr;
  b->host = nullptr;
}

// Riders of a body that no longer carries them find their own way at their next build.
void PhysicsScene::DropRiders(BodyRecord* b) {
  for (BodyRecord* r : b->riders) {
    r->host = nullptr;
    for (ColliderRecord* s : r->solids) s->carrier = nullptr;
    MarkDirty(r);
  }
  b->riders.clear();
}

BodyRecord* PhysicsScene::FindBody(const Collider* c) {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must accept the other's layer. For a body with several colliders the group and mask
  // are unions, so this is a coarse test that the rule refines.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (!scene->rule_.PairAllowed(o0, o1)) return false;
  // A resting kinematic body meets something new: it takes part in the next contact pass.
  scene->WakeStill(o0);
  scene->WakeStill(o1);
  return true;
}

PhysicsScene::PhysicsScene(const PairRule& rule) : rule_(rule) {
  // At the start each layer may touch any other.
  layerMasks_.fill(0xffffffffu);
  filter_.scene = this;
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  world_.setGravity(ToBt(gravity_));
  // Bullet then refreshes boxes of active objects only, so code that moves a resting or static
  // object has to call UpdateAabb itself.
  world_.setForceUpdateAllAabbs(false);
  gDeactivationTime = kSleepDelay;
  world_.getDispatchInfo().m_useContinuous = true;
}

PhysicsScene::~PhysicsScene() {
  // Constraints refer to bodies and so leave the world first. The components then lose their
  // record pointers, since they may outlive the scene.
  for (auto& j : joints_)
    if (j->constraint) world_.removeConstraint(j->constraint.get());
  for (auto& b : bodies_)
    if (b->inWorld) world_.removeRigidBody(b->body.get());
  for (auto& c : colliders_)
    if (c->object) world_.removeCollisionObject(c->object.get());
  for (auto& c : colliders_) c->collider->record_ = nullptr;
  for (auto& b : bodies_) b->rb->record_ = nullptr;
  for (auto& j : joints_) j->joint->record_ = nullptr;
  for (auto& [t, entry] : entries_) {
    watch_.Unwatch(t);
    layerWatch_.Unwatch(t);
  }
}

// ---- records ------------------------------------------------------------------------------

ColliderRecord* PhysicsScene::AddCollider(Collider* c) {
  auto rec = std::make_unique<ColliderRecord>();
  ColliderRecord* r = rec.get();
  r->collider = c;
  r->order = c->GetInstanceID();
  r->kind = c->shape();
  r->transform = c->transform();
  r->slot = colliders_.size();
  colliders_.push_back(std::move(rec));
  // The record enters the world later: here it is only watched and queued, and the shape and
  // Bullet object come with ProcessDirty.
  Watch(r->transform, r, nullptr);
  MarkDirty(r);
  return r;
}

void PhysicsScene::RemoveCollider(ColliderRecord* r) {
  DetachCollider(r);
  std::erase(dirtyColliders_, r);
  Unwatch(r->transform, r, nullptr);
  EraseSlot(colliders_, r);
}

BodyRecord* PhysicsScene::AddBody(Rigidbody* rb) {
  auto rec = std::make_unique<BodyRecord>();
  BodyRecord* b = rec.get();
  b->rb = rb;
  b->transform = rb->transform();
  b->slot = bodies_.size();
  bodies_.push_back(std::move(rec));
  Watch(b->transform, nullptr, b);
  MarkDirty(b);
  return b;
}

void PhysicsScene::RemoveBody(BodyRecord* b) {
  // Takes the joints' constraints out along with the body, before the lists that describe them are
  // emptied below.
  RemoveBodyFromWorld(b);
  DropRiders(b);
  for (ColliderRecord* r : b->shapes) r->carrier = nullptr;
  b->shapes.clear();
  if (b->shapesMoved) std::erase(movedCarriers_, b);
  for (JointRecord* j : b->joints) {
    if (j->a == b) j->a = nullptr;
    if (j->b == b) j->b = nullptr;
    MarkDirty(j);
  }
  // Colliders that moved with the body are queued, so that their rebuild looks for another
  // rigidbody above them, or makes them static if there is none.
  for (ColliderRecord* r : b->attached) {
    r->body = nullptr;
    r->inBody = false;
    MarkDirty(r);
  }
  b->attached.clear();
  b->solids.clear();
  std::erase(dirtyBodies_, b);
  if (b->hasInput) std::erase(inputBodies_, b);
  ListDynamic(b, false);
  if (b->listedAwake) std::erase(awakeKinematic_, b);
  Unwatch(b->transform, nullptr, b);
  EraseSlot(bodies_, b);
}

JointRecord* PhysicsScene::AddJoint(CharacterJoint* j) {
  auto rec = std::make_unique<JointRecord>();
  JointRecord* r = rec.get();
  r->joint = j;
  r->slot = joints_.size();
  joints_.push_back(std::move(rec));
  MarkDirty(r);
  return r;
}

void PhysicsScene::MarkUnboundJoints() {
  for (JointRecord* j : unboundJoints_) {
    // The flag is cleared before the rebuild so that a joint which still lacks a body can enter
    // the list again.
    j->unbound = false;
    MarkDirty(j);
  }
  unboundJoints_.clear();
}

void PhysicsScene::RemoveJoint(JointRecord* j) {
  if (j->constraint) world_.removeConstraint(j->constraint.get());
  if (j->unbound) std::erase(unboundJoints_, j);
  if (j->a) std::erase(j->a->joints, j);
  if (j->b) std::erase(j->b->joints, j);
  std::erase(dirtyJoints_, j);
  EraseSlot(joints_, j);
}

void PhysicsScene::MarkDirty(ColliderRecord* r) {
  // The flag keeps a record from being listed twice. Rebuilds clear it first thing, so a record
  // marked again during or after its own rebuild gets another turn.
  if (!r->dirty) {
    r->dirty = true;
    dirtyColliders_.push_back(r);
  }
}
void PhysicsScene::MarkDirty(BodyRecord* b) {
  if (!b->dirty) {
    b->dirty = true;
    dirtyBodies_.push_back(b);
  }
}
void PhysicsScene::MarkDirty(JointRecord* j) {
  if (!j->dirty) {
    j->dirty = true;
    dirtyJoints_.push_back(j);
  }
}

void PhysicsScene::MarkInput(BodyRecord* b) {
  if (b->hasInput) return;
  b->hasInput = true;
  inputBodies_.push_back(b);
}

void PhysicsScene::Watch(Transform* t, ColliderRecord* r, BodyRecord* b) {
  auto& entry = entries_[t];
  if (!entry) {
    // The watchers keep this address as their data, so the entry is allocated on its own and stays
    // put when the map grows. One entry serves all records on a transform.
    entry = std::make_unique<TransformEntry>();
    watch_.Watch(t, entry.get());
    layerWatch_.Watch(t, entry.get());
  }
  if (r) entry->colliders.push_back(r);
  if (b) entry->body = b;
}

void PhysicsScene::Unwatch(Transform* t, ColliderRecord* r, BodyRecord* b) {
  auto it = entries_.find(t);
  if (it == entries_.end()) return;
  TransformEntry& entry = *it->second;
  if (r) std::erase(entry.colliders, r);
  if (b && entry.body == b) entry.body = nullptr;
  // Watching goes on while another collider or the rigidbody still uses this transform.
  if (!entry.empty()) return;
  watch_.Unwatch(t);
  layerWatch_.Unwatch(t);
  entries_.erase(it);
}

void PhysicsScene::ListDynamic(BodyRecord* b, bool dynamic) {
  if (b->listedDynamic == dynamic) return;
  b->listedDynamic = dynamic;
  if (dynamic) {
    dynamicBodies_.push_back(b);
  } else {
    std::erase(dynamicBodies_, b);
  }
}

void PhysicsScene::ListLayer(ColliderRecord* r, bool listed) {
  if (r->inLayerList == listed) return;
  // The list is found by r->layer, so a collider must be taken off before its layer changes and
  // listed again after. SyncLayer keeps that order.
  auto& list = byLayer_[static_cast<size_t>(r->layer)];
  if (listed) {
    r->layerSlot = list.size();
    list.push_back(r);
  } else {
    // The last entry fills the gap. If r is itself the last, it is written over itself and then
    // dropped.
    ColliderRecord* last = list.back();
    list[r->layerSlot] = last;
    last->layerSlot = r->layerSlot;
    list.pop_back();
  }
  r->inLayerList = listed;
}

void PhysicsScene::ListAwake(BodyRecord* b) {
  if (b->listedAwake) return;
  b->listedAwake = true;
  awakeKinematic_.push_back(b);
}

// Filter group and mask of a Bullet object from the layers of its colliders.
void PhysicsScene::FilterOf(const ColliderRecord* r, int& group, int& mask) const {
  group = static_cast<int>(1u << r->layer);
  mask = static_cast<int>(layerMasks_[static_cast<size_t>(r->layer)]);
}
void PhysicsScene::FilterOf(const BodyRecord* b, int& group, int& mask) const {
  // Solids on layers 3 and 5 give group 8 + 32 = 40. A body without shapes gets group and mask 0
  // and so pairs with nothing.
  uint32_t g = 0, m = 0;
  for (const ColliderRecord* r : b->shapes) {
    g |= 1u << r->layer;
    m |= layerMasks_[static_cast<size_t>(r->layer)];
  }
  group = static_cast<int>(g);
  mask = static_cast<int>(m);
}

void PhysicsScene::BuildShape(ColliderRecord& r) {
  // The shape goes before the mesh data because a mesh shape holds pointers into it.
  r.shape.reset();
  r.mesh.reset();
  Vector3 s = r.transform->lossyScale();
  r.scale = s;
  Vector3 as = AbsV(s);
  switch (r.kind) {
    case ColliderShape::Box: {
      auto* box = static_cast<BoxCollider*>(r.collider);
      Vector3 h = AbsV(Vector3::Scale(box->size(), as)) * 0.5f;
      // A flat or zero-sized box keeps a tiny thickness, so Bullet never gets an extent of zero.
      h = Vector3::Max(h, Vector3(1e-4f, 1e-4f, 1e-4f));
      r.half = btVector3(h.x, h.y, h.z);
      r.inner = std::min({h.x, h.y, h.z});
      r.shape = std::make_unique<btBoxShape>(r.half);
      break;
    }
    case ColliderShape::Sphere: {
      auto* sph = static_cast<SphereCollider*>(r.collider);
      // A sphere can't be stretched, so the largest of the three scales applies: radius 0.5 at
      // scale (1, 2, 3) becomes 1.5.
      r.radius = std::max(1e-4f, std::fabs(sph->radius()) * std::max({as.x, as.y, as.z}));
      r.inner = r.radius;
      r.shape = std::make_unique<btSphereShape>(r.radius);
      break;
    }
    case ColliderShape::Capsule: {
      auto* cap = static_cast<CapsuleCollider*>(r.collider);
      int d = std::clamp(cap->direction(), 0, 2);
      float along = as[d];
      float across = std::max(as[(d + 1) % 3], as[(d + 2) % 3]);
      r.axis = d;
      r.radius = std::max(1e-4f, std::fabs(cap->radius()) * across);
      // The height includes both round ends. Height 2 and radius 0.5 leave a half length of 0.5; a
      // height below twice the radius leaves 0, which is a sphere.
      r.halfLength = std::max(0.0f, std::fabs(cap->height()) * along * 0.5f - r.radius);
      r.inner = r.radius;
      // Bullet's capsule takes the length between the end centres, not the full height.
      float cyl = r.halfLength * 2.0f;
      if (d == 0)
        r.shape = std::make_unique<btCapsuleShapeX>(r.radius, cyl);
      else if (d == 1)
        r.shape = std::make_unique<btCapsuleShape>(r.radius, cyl);
      else
        r.shape = std::make_unique<btCapsuleShapeZ>(r.radius, cyl);
      break;
    }
    case ColliderShape::Mesh: {
      auto* mc = static_cast<MeshCollider*>(r.collider);
      auto data = std::make_unique<MeshData>();
      const auto& v = mc->vertices();
      const auto& idx = mc->indices();
      const int n = static_cast<int>(v.size());
      data->vertices.reserve(v.size() * 3);
      for (const Vector3& p : v) {
        // Uses the signed scale, so a negative one mirrors the mesh, whereas the other kinds take
        // absolute sizes.
        btVector3 q = ToBt(Vector3::Scale(p, s));
        data->vertices.insert(data->vertices.end(), {q.x(), q.y(), q.z()});
      }
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        // Triangles with an index outside the vertex list are left out, since Bullet would read
        // past the array. The loop's bound drops an incomplete last triple in the same way.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        data->indices.insert(data->indices.end(), {a, b, c});
      }
      r.inner = 0.0f;
      if (data->indices.empty()) break;  // nothing to collide with
      data->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)), n,
          data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      r.shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
      r.mesh = std::move(data);
      break;
    }
  }
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord* b) {
  // Done before the world test, because a rider has a host but is not in the world itself.
  LeaveHost(b);
  if (!b->inWorld) return;
  for (JointRecord* j : b->joints)
    if (j->constraint) {
      // A constraint refers to the Bullet body and can't stay without it. The joint is marked so
      // that it is made again once the body is back.
      world_.removeConstraint(j->constraint.get());
      j->constraint.reset();
      MarkDirty(j);
    }
  world_.removeRigidBody(b->body.get());
  b->inWorld = false;
}

void PhysicsScene::DetachCollider(ColliderRecord* r) {
  // Must come while r->layer is still the layer it was listed under.
  ListLayer(r, false);
  if (r->inBody) {
    RemoveBodyFromWorld(r->body);
    std::erase(r->body->solids, r);
    MarkDirty(r->body);
    r->inBody = false;
    r->carrier = nullptr;
  }
  if (r->body) std::erase(r->body->attached, r);
  r->body = nullptr;
  if (r->object) {
    world_.removeCollisionObject(r->object.get());
    r->object.reset();
  }
}

void PhysicsScene::AddOwnObject(ColliderRecord* r) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(r->shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // A trigger or mesh under a rigidbody has an object of its own that follows the transform, hence
  // kinematic; without a rigidbody it is static.
  if (r->body) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // A static object counts as inactive, so when its transform moves, UpdateAabb refreshes its box
  // at once even within a step.
  obj->setActivationState(r->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  obj->setWorldTransform(ShapeWorld(*r));
  // Set before the object joins the world, because adding it can already call the pair filter,
  // which reads the user data.
  obj->setUserPointer(r);
  obj->setUserIndex(kColliderObject);
  int group, mask;
  FilterOf(r, group, mask);
  world_.addCollisionObject(obj.get(), group, mask);
  r->object = std::move(obj);
}

void PhysicsScene::RebuildCollider(ColliderRecord* r) {
  r->dirty = false;
  DetachCollider(r);
  BuildShape(*r);
  if (r->shape) r->shape->setUserPointer(r);
  r->layer = LayerOf(r);
  r->trigger = r->collider->isTrigger();
  r->version = r->transform->version();
  r->parent = r->transform->parent();
  r->body = FindBody(r->collider);
  if (r->body) r->body->attached.push_back(r);
  // A mesh without usable triangles stays attached to its body but gets no layer entry and no
  // Bullet object, so neither queries nor contacts find it.
  if (!r->shape) return;
  ListLayer(r, true);
  // Solid primitives become part of the body's Bullet shape. Triggers and meshes don't, as a
  // compound can't make one child a trigger and a triangle mesh can't be simulated as a moving
  // solid.
  if (r->body && !r->trigger && r->kind != ColliderShape::Mesh) {
    r->inBody = true;
    RemoveBodyFromWorld(r->body);
    r->body->solids.push_back(r);
    MarkDirty(r->body);
  } else {
    AddOwnObject(r);
  }
}

// Takes the body out of the world, works out its frame from its solids, then either hands those
// solids to a host or builds a Bullet body around them and its riders'. The Bullet object is
// reused when there is one. Bodies, riders and joints affected by the outcome are queued, so
// ProcessDirty must go on until its lists are empty.
void PhysicsScene::RebuildBody(BodyRecord* b) {
  b->dirty = false;
  RemoveBodyFromWorld(b);
  Rigidbody* rb = b->rb;
  // Whether bodies below ride it, and whether its joint partners may ride, change with its
  // kinematic flag.
  if (b->built && b->kinematic != rb->isKinematic_) {
    MarkBodiesBelow(b);
    for (JointRecord* j : b->joints)
      if (BodyRecord* other = j->a == b ? j->b : j->a) MarkDirty(other);
  }
  b->built = true;
  b->kinematic = rb->isKinematic_;
  b->parent = b->transform->parent();
  std::sort(b->solids.begin(), b->solids.end(),
            [](const ColliderRecord* x, const ColliderRecord* y) { return x->order < y->order; });
  btTransform rbPose = TransformWorld(b->transform);
  btTransform rbInv = rbPose.inverse();
  // Poses are taken from the transforms as they are now, relative to the rigidbody's transform;
  // the offsets below are built from them.
  for (ColliderRecord* r : b->solids) r->relative = rbInv * ShapeWorld(*r);

  // The Bullet frame: the single solid's own, else the volume-weighted middle of the solids.
  b->offset.setIdentity();
  if (b->solids.size() == 1) {
    b->offset = b->solids[0]->relative;
  } else if (b->solids.size() > 1) {
    btVector3 sum(0, 0, 0);
    float total = 0.0f;
    for (ColliderRecord* r : b->solids) {
      btVector3 mn, mx;
      r->shape->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 e = mx - mn;
      // The box volume is the weight, with a floor that keeps the division below away from zero.
      // Volumes 1 at x = 0 and 3 at x = 4 put the middle at x = 3.
      float vol = std::max(1e-6f, e.x() * e.y() * e.z());
      sum += r->relative.getOrigin() * vol;
      total += vol;
    }
    b->offset.setOrigin(sum / total);
  }
  rb->centerOfMass_ = FromBt(b->offset.getOrigin());

  // A kinematic body under a kinematic body rides the top one of the chain; bodies riding it
  // move on to that one.
  if (BodyRecord* host = HostFor(b)) {
    // The old riders are queued before this body joins its host, and their own rebuild leads them
    // to the top body.
    DropRiders(b);
    for (ColliderRecord* r : b->shapes) r->carrier = nullptr;
    b->shapes.clear();
    b->host = host;
    host->riders.push_back(b);
    MarkDirty(host);
    ListDynamic(b, false);
    // Recording the versions keeps the next sync from taking the pose used here for a new move.
    b->version = b->transform->version();
    for (ColliderRecord* r : b->solids) r->version = r->transform->version();
    return;
  }
  // Only a kinematic body carries riders.
  if (!b->kinematic) DropRiders(b);

  // Its shapes: its own solids, then its riders'; poses in its transform's frame.
  for (ColliderRecord* r : b->shapes) r->carrier = nullptr;
  // Own solids first, then the riders'. This order fixes childIndex, the compound's child order
  // and the index by which a sphere cast finds its collider.
  b->shapes = b->solids;
  for (BodyRecord* rider : b->riders)
    for (ColliderRecord* r : rider->solids) {
      r->relative = rbInv * ShapeWorld(*r);
      b->shapes.push_back(r);
    }
  btCollisionShape* shape = nullptr;
  b->compound.reset();
  const btTransform inv = b->offset.inverse();
  for (size_t i = 0; i < b->shapes.size(); ++i) {
    ColliderRecord* r = b->shapes[i];
    r->carrier = b;
    r->childIndex = static_cast<int>(i);
    r->local = inv * r->relative;
  }
  if (b->shapes.size() == 1) {
    // The one shape may belong to a rider while the body has no solid of its own, so the frame is
    // set from the shape actually carried. Without a compound the body's pose is the shape's pose.
    b->offset = b->shapes[0]->relative;
    b->shapes[0]->local.setIdentity();
    shape = b->shapes[0]->shape.get();
  } else if (b->shapes.size() > 1) {
    // A few shapes each: a plain list tests faster than a tree kept up to date as bones move.
    b->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b->shapes.size()));
    for (ColliderRecord* r : b->shapes) b->compound->addChildShape(r->local, r->shape.get());
    shape = b->compound.get();
  } else {
    // Bullet needs a shape even for a body without colliders, to work out inertia. It meets
    // nothing, as the filter of an empty shapes list is 0.
    if (!b->placeholder) b->placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = b->placeholder.get();
  }
  b->offsetInverse = b->offset.inverse();

  // Bullet treats mass 0 as immovable, which suits a kinematic body; a dynamic one is kept just
  // above it.
  float mass = b->kinematic ? 0.0f : std::max(1e-7f, rb->mass_);
  btVector3 inertia(0, 0, 0);
  if (!b->kinematic) shape->calculateLocalInertia(mass, inertia);
  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b->body = std::make_unique<btRigidBody>(info);
  } else {
    b->body->setCollisionShape(shape);
    b->body->setMassProps(mass, inertia);
  }
  btRigidBody* body = b->body.get();
  body->updateInertiaTensor();
  body->setUserPointer(b);
  body->setUserIndex(kBodyObject);
  // Bullet's own damping is off because PushDynamic applies drag.
  body->setDamping(0.0f, 0.0f);
  body->setSleepingThresholds(kSleepSpeed, SleepAngularSpeed(mass, inertia));
  int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  b->still = false;
  // Keeps the new body out of RestStillBodies until a step has seen it.
  b->movedStep = NextStep();
  if (b->kinematic) {
    // The forced call is needed because the ordinary setter refuses to leave DISABLE_DEACTIVATION,
    // which a body turning dynamic has to do.
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->forceActivationState(rb->sleeping_ ? ISLAND_SLEEPING : ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
  }
  // Gravity is set body by body according to useGravity_, so Bullet must not put the world's value
  // on it.
  int bflags = body->getFlags() | BT_DISABLE_WORLD_GRAVITY;
  body->setFlags(bflags);
  auto c = rb->constraints_;
  body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                  HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                  HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
  body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                   HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                   HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
  // A compound isn't convex, so continuous detection applies to bodies with a single shape.
  // Threshold 0 turns it off.
  bool ccd = !b->kinematic && shape->isConvex() && rb->collisionDetectionMode_ != CollisionDetectionMode::Discrete;
  float inner = b->shapes.empty() ? 0.0f : b->shapes[0]->inner;
  // With an inner radius of 0.1, a move of more than 0.1 in one step is swept with a sphere of
  // radius 0.09. A shorter move can't carry the shape's core past a thin surface.
  body->setCcdMotionThreshold(ccd ? inner : 0.0f);
  body->setCcdSweptSphereRadius(ccd ? inner * 0.9f : 0.0f);

  btTransform pose = rbPose * b->offset;
  body->setWorldTransform(pose);
  // Both poses are set alike so that the placement itself isn't read as motion in the next step.
  body->setInterpolationWorldTransform(pose);
  if (b->kinematic) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body->setLinearVelocity(ToBt(rb->velocity_));
    body->setAngularVelocity(AxialToBt(rb->angularVelocity_));
  }
  body->setInterpolationLinearVelocity(body->getLinearVelocity());
  body->setInterpolationAngularVelocity(body->getAngularVelocity());
  body->clearForces();
  b->version = b->transform->version();
  for (ColliderRecord* r : b->shapes) r->version = r->transform->version();
  for (BodyRecord* rider : b->riders) rider->version = rider->transform->version();

  int group, mask;
  FilterOf(b, group, mask);
  world_.addRigidBody(body, group, mask);
  body->setGravity(!b->kinematic && rb->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  b->inWorld = true;
  ListDynamic(b, !b->kinematic);
  if (b->kinematic) ListAwake(b);
  // Input set before the body was built (a move, a velocity) is read at the next step.
  MarkInput(b);
  // Joints are made again from the pose the bodies have now: a ragdoll going limp keeps it.
  for (JointRecord* j : b->joints) MarkDirty(j);
}

void PhysicsScene::RebuildJoint(JointRecord* j) {
  j->dirty = false;
  if (j->constraint) {
    world_.removeConstraint(j->constraint.get());
    j->constraint.reset();
  }
  CharacterJoint* cj = j->joint;
  BodyRecord* a = cj->GetComponent<Rigidbody>() ? cj->GetComponent<Rigidbody>()->record_ : nullptr;
  Rigidbody* other = cj->connectedBody_.get();
  BodyRecord* b = other ? other->record_ : nullptr;
  // The bodies' joint lists are touched only when an end changed, and a joint is listed once even
  // if both ends are the same body.
  if (j->a != a || j->b != b) {
    if (j->a) std::erase(j->a->joints, j);
    if (j->b) std::erase(j->b->joints, j);
    j->a = a;
    j->b = b;
    if (a) a->joints.push_back(j);
    if (b && b != a) b->joints.push_back(j);
  }
  if (!a || !b) {
    // A body that joins later may be the missing one.
    if (!j->unbound) {
      j->unbound = true;
      unboundJoints_.push_back(j);
    }
    return;
  }
  // Nothing is queued here: the rebuild that puts a body into the world marks its joints, which
  // brings this one back.
  if (a == b || !a->inWorld || !b->inWorld) return;
  // Between two kinematic bodies a joint has nothing to move: it waits, unbuilt, until one of
  // them turns dynamic (that rebuilds the body and with it the joint).
  if (a->kinematic && b->kinematic) return;
  // Frames: the joint point in each body, twist axis along the bone (from the joint towards the
  // body's centre), in the pose the bodies have now.
  btTransform worldA = a->body->getWorldTransform();
  btTransform worldB = b->body->getWorldTransform();
  btVector3 pivot = TransformWorld(a->transform) * ToBt(cj->anchor_);
  // Points from the joint to the body's centre. If the two coincide, the body's own Y axis serves,
  // as a zero vector can't be normalized.
  btVector3 twist = worldA.getOrigin() - pivot;
  if (twist.length2() < 1e-10f) twist = worldA.getBasis() * btVector3(0, 1, 0);
  twist.normalize();
  btVector3 x = twist, y, z;
  btPlaneSpace1(x, y, z);
  // The constructor takes rows, so the three axes are written as columns: X is the twist axis, and
  // Y and Z span the plane across it.
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btTransform frame(basis, pivot);
  // Both local frames come from the same world frame, so the joint starts with zero swing and
  // twist, and its limits are measured from the present pose.
  btTransform inA = worldA.inverse() * frame;
  btTransform inB = worldB.inverse() * frame;
  auto c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, inA, inB);
  c->setLimit(cj->swingLimit_ * Mathf::Deg2Rad, cj->swingLimit_ * Mathf::Deg2Rad, cj->twistLimit_ * Mathf::Deg2Rad);
  // Bullet's second argument disables collision between the linked bodies, hence the negation.
  world_.addConstraint(c.get(), !cj->enableCollision_);
  j->constraint = std::move(c);
}

void PhysicsScene::ProcessDirty() {
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty()) {
    while (!dirtyColliders_.empty()) {
      std::vector<ColliderRecord*> list;
      // The list is swapped out because rebuilding can mark more records, and growing the vector
      // under the loop would break it.
      list.swap(dirtyColliders_);
      for (ColliderRecord* r : list) RebuildCollider(r);
    }
    if (!dirtyBodies_.empty()) {
      std::vector<BodyRecord*> list;
      list.swap(dirtyBodies_);
      for (BodyRecord* b : list) RebuildBody(b);
      // A body rebuild can mark bodies again, such as a new host, so joints wait until no collider
      // or body is left and are made from finished bodies.
      continue;
    }
    std::vector<JointRecord*> list;
    list.swap(dirtyJoints_);
    for (JointRecord* j : list) RebuildJoint(j);
  }
}

// ---- sync -----------------------------------------------------------------------------------

void PhysicsScene::Sync() {
  // Rebuilding first lets the passes below work on built records; the second call picks up what
  // they marked.
  ProcessDirty();
  SyncLayers();
  SyncMoved();
  ProcessDirty();
}

void PhysicsScene::SyncLayers() {
  while (!layerWatch_.empty()) {
    layerWatch_.Take(moved_);
    for (Transform* t : moved_)
      if (auto* entry = static_cast<TransformEntry*>(layerWatch_.DataOf(t)))
        for (ColliderRecord* r : entry->colliders) SyncLayer(r);
  }
}

// A collider whose object changed layer filters its pairs and queries by the new one.
void PhysicsScene::SyncLayer(ColliderRecord* r) {
  if (r->dirty) return;  // built again anyway
  int layer = LayerOf(r);
  if (layer == r->layer) return;
  const bool listed = r->inLayerList;
  ListLayer(r, false);
  r->layer = layer;
  ListLayer(r, listed);
  if (r->inBody) {
    // In a body, the layer belongs to the filter of the Bullet object that carries the shape,
    // which may be a host's. Without a carrier there is nothing to add again yet.
    if (r->carrier) ReAdd(r->carrier);
  } else if (r->object) {
    ReAdd(r);
  }
}

void PhysicsScene::SyncMoved() {
  while (!watch_.empty()) {
    watch_.Take(moved_);
    // A new pass number makes the inverse poses cached by InversePose stale.
    ++syncPass_;
    for (Transform* t : moved_) {
      auto* entry = static_cast<TransformEntry*>(watch_.DataOf(t));
      if (!entry) continue;
      // The body goes before the colliders on the same transform, as SyncCollider leaves those
      // that sit on the body's own transform to it.
      if (entry->body) SyncBody(entry->body);
      // A collider built again may rebuild its body, never this list.
      for (size_t i = 0; i < entry->colliders.size(); ++i) SyncCollider(entry->colliders[i]);
    }
    RefitMovedCarriers();
  }
}

// Carriers whose shapes moved get their bounds worked out again once per pass.
void PhysicsScene::RefitMovedCarriers() {
  for (BodyRecord* c : movedCarriers_) {
    c->shapesMoved = false;
    // A carrier may have been rebuilt since it was listed, and then may have left the world or no
    // longer need a compound.
    if (!c->inWorld || !c->compound) continue;
    c->compound->recalculateLocalAabb();
    if (c->kinematic) Moved(c);
    UpdateAabb(c->body.get());
  }
  movedCarriers_.clear();
}

const btTransform& PhysicsScene::InversePose(BodyRecord* b) {
  // Many bones of one rig ask for the same carrier's inverse in a pass, so it is worked out once.
  if (b->inverseStamp != syncPass_) {
    b->inversePose = TransformWorld(b->transform).inverse();
    b->inverseStamp = syncPass_;
  }
  return b->inversePose;
}

void PhysicsScene::MoveShape(ColliderRecord* r) {
  BodyRecord* c = r->carrier;
  if (!c || !c->inWorld || c->dirty) return;
  btTransform rel = InversePose(c) * ShapeWorld(*r);
  // Moving a whole rig changes the version of each bone but not its place in the carrier, and this
  // ends the work there.
  if (SameTransform(rel, r->relative)) return;
  r->relative = rel;
  if (c->shapes.size() == 1) {
    // With a single shape the body's frame is the shape's frame, so the body itself moves and the
    // offset changes with it.
    c->offset = rel;
    c->offsetInverse = rel.inverse();
    c->rb->centerOfMass_ = FromBt(rel.getOrigin());
    btTransform pose = TransformWorld(c->transform) * c->offset;
    c->body->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose, because Bullet derives its velocity from
    // the difference between the two poses.
    if (!c->kinematic) c->body->setInterpolationWorldTransform(pose);
    if (c->kinematic) Moved(c);
    UpdateAabb(c->body.get());
    return;
  }
  if (!c->compound) return;
  r->local = c->offsetInverse * rel;
  // The last argument puts off the bounds; RefitMovedCarriers works them out once, after the pass
  // has moved the other shapes too.
  c->compound->updateChildTransform(r->childIndex, r->local, false);
  if (!c->shapesMoved) {
    c->shapesMoved = true;
    movedCarriers_.push_back(c);
  }
}

// The broadphase box of a moved object. Within a step the world updates every active object's
// box itself, so those wait for it.
void PhysicsScene::UpdateAabb(btCollisionObject* o) {
  if (inStep_ && o->isActive()) return;
  world_.updateSingleAabb(o);
}

// A kinematic body moved: it is active in Bullet for the step that sees the move.
void PhysicsScene::Moved(BodyRecord* b) {
  b->movedStep = NextStep();
  if (b->still) {
    b->still = false;
    b->body->forceActivationState(DISABLE_DEACTIVATION);
  }
  ListAwake(b);
}

void PhysicsScene::WakeStill(const btCollisionObject* o) {
  if (o->getUserIndex() != kBodyObject) return;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  // Called while Bullet tests pairs: a still body sleeps in Bullet, and a pair of sleeping objects
  // would get no contacts.
  if (b->still) Moved(b);
}

// Kinematic bodies that did not move this step rest, with no velocity, until they move.
void PhysicsScene::RestStillBodies() {
  size_t keep = 0;
  for (BodyRecord* b : awakeKinematic_) {
    // A body whose last move was for this step or a later one stays awake, so Bullet can derive
    // its velocity from that move first.
    if (b->inWorld && b->kinematic && !b->still && b->movedStep < stepIndex_) {
      btRigidBody* body = b->body.get();
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      // Matching the poses means that no leftover movement turns into velocity when the body
      // wakes.
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      body->forceActivationState(ISLAND_SLEEPING);
      b->preVelocity = btVector3(0, 0, 0);
      b->still = true;
    }
    if (b->inWorld && b->kinematic && !b->still) {
      // The list is compacted in place, and bodies that rest, left the world or turned dynamic
      // drop out and may be listed again.
      awakeKinematic_[keep++] = b;
    } else {
      b->listedAwake = false;
    }
  }
  awakeKinematic_.resize(keep);
}

// Brings one collider up to date with its transform.
void PhysicsScene::SyncCollider(ColliderRecord* r) {
  if (r->dirty) return;  // built again anyway
  unsigned v = r->transform->version();
  if (v == r->version) return;
  r->version = v;
  // Rescaled, or moved to another parent (perhaps under another rigidbody): built again.
  if (r->transform->parent() != r->parent || !(r->transform->lossyScale() == r->scale)) {
    RebuildCollider(r);
    ProcessDirty();
    return;
  }
  if (r->inBody) {
    // One on its body's own transform moves with the body (SyncBody).
    if (r->transform != r->body->transform) MoveShape(r);
    return;
  }
  if (!r->object) return;
  r->object->setWorldTransform(ShapeWorld(*r));
  UpdateAabb(r->object.get());
}

void PhysicsScene::SyncBody(BodyRecord* b) {
  if (b->dirty || (!b->inWorld && !b->host)) return;
  unsigned v = b->transform->version();
  if (v == b->version) return;
  b->version = v;
  if (b->transform->parent() != b->parent) {
    // Moved to another parent: it may ride another body now, and so may its riders.
    MarkDirty(b);
    for (BodyRecord* rider : b->riders) MarkDirty(rider);
    return;
  }
  if (b->host) {
    for (ColliderRecord* r : b->solids) MoveShape(r);
    return;
  }
  btTransform pose = TransformWorld(b->transform) * b->offset;
  b->body->setWorldTransform(pose);
  if (!b->kinematic) {
    // For a dynamic body a transform set from outside is a jump, not motion: both poses are set,
    // and the body wakes to react to its new place.
    b->body->setInterpolationWorldTransform(pose);
    b->body->activate(true);
  } else {
    Moved(b);
  }
  UpdateAabb(b->body.get());
}

// Once resting objects have settled into the broadphase's fixed tree, that tree is rebuilt top
// down: queries walk it far faster than the tree grown by insertion. A few objects coming to rest
// or waking do not call for a rebuild of every leaf; Bullet's own incremental passes keep those.
void PhysicsScene::KeepFixedTree() {
  // The second of Bullet's two trees holds the objects that have stopped moving.
  btDbvt& fixed = broadphase_.m_sets[1];
  const int leaves = fixed.m_leaves;
  if (leaves != fixedLeaves_) {
    fixedLeaves_ = leaves;
    fixedChangedStep_ = stepIndex_;
    return;
  }
  // A count that last changed at step 10 allows a rebuild at step 13 at the earliest, so a run of
  // changes ends in one rebuild.
  if (leaves == 0 || stepIndex_ - fixedChangedStep_ <= kFixedSettleSteps) return;
  // After a build at 400 leaves, 500 still passes without a rebuild (100 x 4 is not above 400),
  // while 501 calls for one. A negative count skips this test.
  if (fixedBuiltLeaves_ >= 0 && std::abs(leaves - fixedBuiltLeaves_) * kFixedRebuildShare <= fixedBuiltLeaves_) return;
  fixed.optimizeTopDown();
  fixedBuiltLeaves_ = leaves;
}

// ---- settings -------------------------------------------------------------------------------

void PhysicsScene::ReAdd(ColliderRecord* r) {
  if (!r->object) return;
  // Bullet takes the filter when an object is added, so a changed one means removing and adding
  // the object again.
  world_.removeCollisionObject(r->object.get());
  int group, mask;
  FilterOf(r, group, mask);
  world_.addCollisionObject(r->object.get(), group, mask);
}

void PhysicsScene::ReAdd(BodyRecord* b) {
  if (!b->inWorld) return;
  world_.removeRigidBody(b->body.get());
  int group, mask;
  FilterOf(b, group, mask);
  world_.addRigidBody(b->body.get(), group, mask);
  b->body->setGravity(!b->kinematic && b->rb->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsScene::ReAddAll() {
  for (auto& r : colliders_) ReAdd(r.get());
  for (auto& b : bodies_) ReAdd(b.get());
}

// Objects already in the world keep the mask they were added with until ReAdd or ReAddAll runs.
void PhysicsScene::SetLayerMask(int layer, uint32_t mask) { layerMasks_[static_cast<size_t>(layer)] = mask; }

void PhysicsScene::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_.setGravity(ToBt(g));
  for (auto& b : bodies_)
    if (b->body) {
      b->body->setGravity(!b->kinematic && b->rb->useGravity_ ? ToBt(g) : btVector3(0, 0, 0));
      // A sleeping body would ignore the new gravity until something else woke it.
      if (b->inWorld && !b->kinematic) b->body->activate(true);
    }
}

void PhysicsScene::RefilterPairs() {
  struct Refilter : btOverlapCallback {
    PairFilter* f;
    // Returning true makes Bullet drop the pair. This pass can only remove pairs; it doesn't find
    // ones that have become allowed.
    bool processOverlap(btBroadphasePair& p) override { return !f->needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1); }
  } cb;
  cb.f = &filter_;
  broadphase_.getOverlappingPairCache()->processAllOverlappingPairs(&cb, &dispatcher_);
}

// ---- step -----------------------------------------------------------------------------------

void PhysicsScene::PushKinematic(BodyRecord* b) {
  Rigidbody* rb = b->rb;
  // A rider's move reaches its host's shape when the transform is written back and synced.
  if ((rb->moveSet_ || rb->moveRotSet_) && b->inWorld) {
    btRigidBody* body = b->body.get();
    Vector3 p = rb->moveSet_ ? rb->movePosition_ : b->transform->position();
    Quaternion q = rb->moveRotSet_ ? rb->moveRotation_ : b->transform->rotation();
    // Only the world pose is set; the interpolation pose stays behind, so Bullet turns the move
    // into a velocity that pushes what it touches.
    body->setWorldTransform(Pose(p, q) * b->offset);
    Moved(b);
    UpdateAabb(body);
  }
  rb->velocitySet_ = false;
  // Forces and velocities don't act on a kinematic body, and are cleared so that they don't pile
  // up and fire when it turns dynamic.
  rb->force_ = rb->torque_ = rb->impulse_ = rb->angularImpulse_ = rb->deltaV_ = rb->deltaW_ = Vector3::zero;
}

void PhysicsScene::PushDynamic(BodyRecord* b, float dt) {
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  // Input set on a sleeping body gets here only through MarkInput, which sets hasInput; without it
  // the body is left asleep.
  if (!b->hasInput && !body->isActive()) {
    // Asleep (Bullet zeroed its velocities) and left alone: nothing to apply.
    b->wasActive = false;
    b->preVelocity = body->getLinearVelocity();
    b->preAngular = body->getAngularVelocity();
    return;
  }
  if (rb->moveSet_ || rb->moveRotSet_) {
    Vector3 p = rb->moveSet_ ? rb->movePosition_ : b->transform->position();
    Quaternion q = rb->moveRotSet_ ? rb->moveRotation_ : b->transform->rotation();
    btTransform pose = Pose(p, q) * b->offset;
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    UpdateAabb(body);
    body->activate(true);
  }
  bool wake = false;
  if (rb->velocitySet_) {
    body->setLinearVelocity(ToBt(rb->velocity_));
    body->setAngularVelocity(AxialToBt(rb->angularVelocity_));
    rb->velocitySet_ = false;
    // Setting a velocity of zero doesn't wake a sleeping body.
    wake = rb->velocity_.sqrMagnitude() > 0.0f || rb->angularVelocity_.sqrMagnitude() > 0.0f;
  }
  // With drag 0.5 and a step of 0.02, a speed of 10 becomes 9.9. The clamp stops a large drag from
  // turning the motion round.
  if (rb->drag_ > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * std::max(0.0f, 1.0f - rb->drag_ * dt));
  if (rb->angularDrag_ > 0.0f)
    body->setAngularVelocity(body->getAngularVelocity() * std::max(0.0f, 1.0f - rb->angularDrag_ * dt));
  if (rb->deltaV_.sqrMagnitude() > 0.0f || rb->deltaW_.sqrMagnitude() > 0.0f) {
    // Writing a velocity bypasses the axis locks, so the factor is applied by hand; Bullet's
    // impulse and force calls apply it themselves.
    body->setLinearVelocity(body->getLinearVelocity() + ToBt(rb->deltaV_) * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() + AxialToBt(rb->deltaW_) * body->getAngularFactor());
    wake = true;
  }
  if (rb->impulse_.sqrMagnitude() > 0.0f || rb->angularImpulse_.sqrMagnitude() > 0.0f) {
    body->applyCentralImpulse(ToBt(rb->impulse_));
    body->applyTorqueImpulse(AxialToBt(rb->angularImpulse_));
    wake = true;
  }
  if (rb->force_.sqrMagnitude() > 0.0f || rb->torque_.sqrMagnitude() > 0.0f) {
    body->applyCentralForce(ToBt(rb->force_));
    body->applyTorque(AxialToBt(rb->torque_));
    wake = true;
  }
  rb->force_ = rb->torque_ = rb->impulse_ = rb->angularImpulse_ = rb->deltaV_ = rb->deltaW_ = Vector3::zero;
  // Comes last, so a request to sleep wins over a wake from the input above. Above 0 means sleep
  // and below 0 means wake.
  if (rb->sleepRequest_ > 0) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
    rb->velocity_ = rb->angularVelocity_ = Vector3::zero;
  } else if (rb->sleepRequest_ < 0 || wake) {
    body->activate(true);
  }
  rb->sleepRequest_ = 0;
  b->wasActive = body->isActive();
  // Taken after the input and before the solver, so it is the velocity with which the body goes
  // into this step's contacts.
  b->preVelocity = body->getLinearVelocity();
  b->preAngular = body->getAngularVelocity();
}

void PhysicsScene::PushBodies(float dt) {
  for (BodyRecord* b : inputBodies_)
    if (b->kinematic && (b->inWorld || b->host)) PushKinematic(b);
  for (BodyRecord* b : dynamicBodies_) PushDynamic(b, dt);
  // A moving kinematic body's velocity before the step is the one Bullet worked out in the last.
  for (BodyRecord* b : awakeKinematic_) b->preVelocity = b->body->getLinearVelocity();
}

void PhysicsScene::WriteBack() {
  std::vector<std::pair<int, BodyRecord*>> order;
  for (BodyRecord* b : inputBodies_) {
    if (!b->kinematic || (!b->inWorld && !b->host)) continue;
    if (b->rb->moveSet_ || b->rb->moveRotSet_) order.emplace_back(Depth(b->transform), b);
  }
  for (BodyRecord* b : dynamicBodies_) {
    bool active = b->body->isActive();
    b->rb->sleeping_ = !active;
    // A body that fell asleep during this step still moved in it, so its final pose is written
    // once more; one asleep throughout is left alone.
    if (active || b->wasActive) order.emplace_back(Depth(b->transform), b);
  }
  // Parents come first, since writing a parent afterwards would carry its already placed children
  // along. Equal depths keep their list order.
  std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) {
    Rigidbody* rb = b->rb;
    if (b->kinematic) {
      Vector3 p = rb->moveSet_ ? rb->movePosition_ : b->transform->position();
      Quaternion q = rb->moveRotSet_ ? rb->moveRotation_ : b->transform->rotation();
      b->transform->SetPositionAndRotation(p, q);
    } else {
      // The offset from the rigidbody's transform to Bullet's frame is undone here, the reverse of
      // pose times offset in RebuildBody.
      btTransform t = b->body->getWorldTransform() * b->offsetInverse;
      b->transform->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()).normalized());
      rb->velocity_ = FromBt(b->body->getLinearVelocity());
      rb->angularVelocity_ = AxialFromBt(b->body->getAngularVelocity());
    }
    rb->moveSet_ = rb->moveRotSet_ = false;
    b->version = b->transform->version();
  }
  for (BodyRecord* b : inputBodies_) {
    b->rb->moveSet_ = b->rb->moveRotSet_ = false;
    b->hasInput = false;
  }
  inputBodies_.clear();
  for (BodyRecord* b : dynamicBodies_) b->rb->moveSet_ = b->rb->moveRotSet_ = false;
}

void PhysicsScene::Step(float dt) {
  inStep_ = true;
  ++stepIndex_;
  Sync();
  KeepFixedTree();
  // Must come before RestStillBodies: it marks kinematic bodies with a move as moved, and reads
  // their last velocities before resting clears them.
  PushBodies(dt);
  RestStillBodies();
  // With 0 substeps Bullet advances by exactly dt in one go, without keeping a remainder or
  // interpolating.
  world_.stepSimulation(dt, 0, dt);
  inStep_ = false;
  // Only dynamic bodies moved in the step; kinematic ones and colliders were updated as they
  // were synced.
  for (BodyRecord* b : dynamicBodies_)
    if (b->body->isActive()) world_.updateSingleAabb(b->body.get());
  // Comes after the boxes are refreshed, and reads wasActive as PushDynamic left it before the
  // step.
  WriteBack();
}

}  // namespace sl
