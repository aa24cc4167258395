#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Profiler.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"


namespace sl {

namespace {

// Left-handed engine, right-handed Bullet: positions and directions flip Z; rotations and the
// axial vectors (angular velocity, torque) flip X and Y.
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, -v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), -v.z()}; }
inline btVector3 AxialToBt(const Vector3& v) { return btVector3(-v.x, -v.y, v.z); }
inline Vector3 AxialFromBt(const btVector3& v) { return {-v.x(), -v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(-q.x, -q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return {-q.x(), -q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Frames a collider or body counts as moving after it last moved; moving ones are synced before
// every query.
constexpr int kHotFrames = 60;
// A body falls asleep once its kinetic energy per kilogram has stayed below kSleepEnergy
// [Units: J/kg] for kSleepDelay [Units: s]; the linear and angular halves of the test share it.
constexpr float kSleepEnergy = 0.005f;
constexpr float kSleepDelay = 0.5f;
const float kSleepSpeed = std::sqrt(2.0f * kSleepEnergy);
// The spin that holds kSleepEnergy about the body's hardest axis, kept between 0.05 and 2 rad/s:
// small parts such as a ragdoll's hands rest with a faint jitter that would keep them awake.
float SleepAngularSpeed(float mass, const btVector3& inertia) {
  if (mass <= 0.0f) return 0.05f;
  float perKg = std::max({inertia.x(), inertia.y(), inertia.z()}) / mass;
  if (perKg <= 0.0f) return 2.0f;
  return std::clamp(std::sqrt(2.0f * kSleepEnergy / perKg), 0.05f, 2.0f);
}
// Rays longer than this are cut (precision of the broadphase).
constexpr float kMaxRayLength = 1.0e5f;

uint64_t PairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

}  // namespace

struct BodyRecord;
struct JointRecord;

// Triangle data that a mesh shape reads (Bullet keeps pointers into it).
struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRecord {
  Collider* collider = nullptr;
  int order = 0;  // creation order (instance id)
  ColliderShape kind = ColliderShape::Box;
  BodyRecord* body = nullptr;  // the rigidbody it moves with
  bool inBody = false;         // part of the body's own Bullet shape
  std::unique_ptr<btCollisionObject> object;  // its own Bullet object when not in the body
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  btTransform local = btTransform::getIdentity();  // in a body: pose in the body's Bullet frame
  btTransform relative = btTransform::getIdentity();  // in a body: pose in the rigidbody transform's frame
  // Scaled dimensions in Bullet units, for the analytic tests.
  btVector3 half{0, 0, 0};
  float radius = 0.0f;
  float halfLength = 0.0f;
  int axis = 1;
  float inner = 0.0f;
  Transform* transform = nullptr;
  Transform* parent = nullptr;  // the transform's parent when the record was built
  unsigned version = 0;
  int layer = 0;
  bool trigger = false;
  Vector3 scale = Vector3::one;
  int movedFrame = 0;
  bool dirty = false;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;
  std::vector<ColliderRecord*> solids;    // colliders in the Bullet shape, creation order
  std::vector<ColliderRecord*> attached;  // every collider moving with this body
  std::vector<JointRecord*> joints;
  btTransform offset = btTransform::getIdentity();  // Bullet frame in the rigidbody transform's frame
  Transform* transform = nullptr;
  unsigned version = 0;
  bool inWorld = false;
  bool kinematic = false;
  bool dirty = false;
  bool wasActive = false;
  int movedFrame = 0;
  // A kinematic body that did not move in a step rests in Bullet (no velocity, box or island
  // work) until it moves again.
  int movedStep = 0;  // the last step that sees it moved
  bool still = false;
  btVector3 preVelocity{0, 0, 0};  // velocities before the last step
  btVector3 preAngular{0, 0, 0};
};

struct JointRecord {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  bool dirty = false;
};

// Calls fn(collider, world transform) for each solid collider behind a broadphase proxy: the
// collider itself, or every solid shape of a body.
template <class Fn>
void ForEachSolid(const btBroadphaseProxy* proxy, Fn&& fn) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex() == kColliderObject) {
    fn(static_cast<ColliderRecord*>(o->getUserPointer()), o->getWorldTransform());
    return;
  }
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  const btTransform& w = o->getWorldTransform();
  if (b->solids.size() == 1) {
    fn(b->solids[0], w);
  } else {
    for (ColliderRecord* r : b->solids) fn(r, w * r->local);
  }
}

struct PhysicsWorld::Impl {
  // Bullet asks this whether two broadphase proxies may form a pair.
  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
      if (!impl->PairAllowed(o0, o1)) return false;
      // A resting kinematic body meets something new: it takes part in the next contact pass.
      impl->WakeStill(o0);
      impl->WakeStill(o1);
      return true;
    }
  };

  struct Pair {
    uint64_t key = 0;
    ColliderRecord* a = nullptr;  // lower creation order
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool entered = false;  // new in the last step
    std::vector<ContactPoint> contacts;  // as seen by a (normals towards a)
  };

  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    ObjectRef<Collider> a, b;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // b's minus a's
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<JointRecord>> joints;
  std::vector<ColliderRecord*> dirtyColliders;
  std::vector<BodyRecord*> dirtyBodies;
  std::vector<JointRecord*> dirtyJoints;
  std::vector<ColliderRecord*> hotColliders;
  std::vector<BodyRecord*> hotBodies;
  int lastFullSyncFrame = -1;

  std::unordered_set<uint64_t> ignored;          // collider pairs by instance id
  std::array<uint32_t, 32> layerMasks;           // layers each layer collides with
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;

  std::vector<Pair> pairs;  // touching pairs after the last step, by key
  bool dispatching = false;

  Impl() {
    layerMasks.fill(0xffffffffu);
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    gDeactivationTime = kSleepDelay;
    world.getDispatchInfo().m_useContinuous = true;
  }

  ~Impl() {
    for (auto& j : joints)
      if (j->constraint) world.removeConstraint(j->constraint.get());
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
      if (c->object) world.removeCollisionObject(c->object.get());
    for (auto& c : colliders) c->collider->record_ = nullptr;
    for (auto& b : bodies) b->rb->record_ = nullptr;
    for (auto& j : joints) j->joint->record_ = nullptr;
  }

  // ---- records ------------------------------------------------------------------------------

  static int LayerOf(const ColliderRecord* r) { return r->collider->gameObject()->layer(); }

  void MarkDirty(ColliderRecord* r) {
    if (!r->dirty) {
      r->dirty = true;
      dirtyColliders.push_back(r);
    }
  }
  void MarkDirty(BodyRecord* b) {
    if (!b->dirty) {
      b->dirty = true;
      dirtyBodies.push_back(b);
    }
  }
  void MarkDirty(JointRecord* j) {
    if (!j->dirty) {
      j->dirty = true;
      dirtyJoints.push_back(j);
    }
  }

  // The registered rigidbody nearest above the collider (its own object first).
  static BodyRecord* FindBody(const Collider* c) {
    for (const Transform* t = c->transform(); t; t = t->parent())
      for (auto& comp : t->gameObject()->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
    return nullptr;
  }

  static void ShapePose(const ColliderRecord& r, Vector3& pos, Quaternion& rot) {
    rot = r.transform->rotation();
    pos = r.kind == ColliderShape::Mesh ? r.transform->position() : r.transform->TransformPoint(r.collider->center());
  }
  static btTransform ShapeWorld(const ColliderRecord& r) {
    Vector3 p;
    Quaternion q;
    ShapePose(r, p, q);
    return Pose(p, q);
  }
  static btTransform TransformWorld(const Transform* t) { return Pose(t->position(), t->rotation()); }

  // Filter group and mask of a Bullet object from the layers of its colliders.
  void FilterOf(const ColliderRecord* r, int& group, int& mask) const {
    group = static_cast<int>(1u << r->layer);
    mask = static_cast<int>(layerMasks[static_cast<size_t>(r->layer)]);
  }
  void FilterOf(const BodyRecord* b, int& group, int& mask) const {
    uint32_t g = 0, m = 0;
    for (const ColliderRecord* r : b->solids) {
      g |= 1u << r->layer;
      m |= layerMasks[static_cast<size_t>(r->layer)];
    }
    group = static_cast<int>(g);
    mask = static_cast<int>(m);
  }

  void BuildShape(ColliderRecord& r) {
    r.shape.reset();
    r.mesh.reset();
    Vector3 s = r.transform->lossyScale();
    r.scale = s;
    Vector3 as = AbsV(s);
    switch (r.kind) {
      case ColliderShape::Box: {
        auto* box = static_cast<BoxCollider*>(r.collider);
        Vector3 h = AbsV(Vector3::Scale(box->size(), as)) * 0.5f;
        h = Vector3::Max(h, Vector3(1e-4f, 1e-4f, 1e-4f));
        r.half = btVector3(h.x, h.y, h.z);
        r.inner = std::min({h.x, h.y, h.z});
        r.shape = std::make_unique<btBoxShape>(r.half);
        break;
      }
      case ColliderShape::Sphere: {
        auto* sph = static_cast<SphereCollider*>(r.collider);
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
        r.halfLength = std::max(0.0f, std::fabs(cap->height()) * along * 0.5f - r.radius);
        r.inner = r.radius;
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
          btVector3 q = ToBt(Vector3::Scale(p, s));
          data->vertices.insert(data->vertices.end(), {q.x(), q.y(), q.z()});
        }
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
          int a = idx[i], b = idx[i + 1], c = idx[i + 2];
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

  void RemoveBodyFromWorld(BodyRecord* b) {
    if (!b->inWorld) return;
    for (JointRecord* j : b->joints)
      if (j->constraint) {
        world.removeConstraint(j->constraint.get());
        j->constraint.reset();
        MarkDirty(j);
      }
    world.removeRigidBody(b->body.get());
    b->inWorld = false;
  }

  void DetachCollider(ColliderRecord* r) {
    if (r->inBody) {
      RemoveBodyFromWorld(r->body);
      std::erase(r->body->solids, r);
      MarkDirty(r->body);
      r->inBody = false;
    }
    if (r->body) std::erase(r->body->attached, r);
    r->body = nullptr;
    if (r->object) {
      world.removeCollisionObject(r->object.get());
      r->object.reset();
    }
  }

  void AddOwnObject(ColliderRecord* r) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r->shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (r->body) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setActivationState(r->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setWorldTransform(ShapeWorld(*r));
    obj->setUserPointer(r);
    obj->setUserIndex(kColliderObject);
    int group, mask;
    FilterOf(r, group, mask);
    world.addCollisionObject(obj.get(), group, mask);
    r->object = std::move(obj);
  }

  void RebuildCollider(ColliderRecord* r) {
    r->dirty = false;
    DetachCollider(r);
    BuildShape(*r);
    r->layer = LayerOf(r);
    r->trigger = r->collider->isTrigger();
    r->version = r->transform->version();
    r->parent = r->transform->parent();
    r->movedFrame = Time::frameCount;
    r->body = FindBody(r->collider);
    if (r->body) r->body->attached.push_back(r);
    if (!r->shape) return;
    if (r->body && !r->trigger && r->kind != ColliderShape::Mesh) {
      r->inBody = true;
      RemoveBodyFromWorld(r->body);
      r->body->solids.push_back(r);
      MarkDirty(r->body);
    } else {
      AddOwnObject(r);
    }
    AddHot(r);
  }

  void RebuildBody(BodyRecord* b) {
    b->dirty = false;
    RemoveBodyFromWorld(b);
    Rigidbody* rb = b->rb;
    std::sort(b->solids.begin(), b->solids.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->order < y->order; });
    btTransform rbPose = TransformWorld(b->transform);
    btTransform rbInv = rbPose.inverse();
    for (ColliderRecord* r : b->solids) r->relative = rbInv * ShapeWorld(*r);

    btCollisionShape* shape = nullptr;
    b->compound.reset();
    if (b->solids.size() == 1) {
      b->offset = b->solids[0]->relative;
      b->solids[0]->local.setIdentity();
      shape = b->solids[0]->shape.get();
    } else if (b->solids.size() > 1) {
      // The Bullet frame sits at the volume-weighted middle of the shapes.
      btVector3 sum(0, 0, 0);
      float total = 0.0f;
      for (ColliderRecord* r : b->solids) {
        btVector3 mn, mx;
        r->shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        float vol = std::max(1e-6f, e.x() * e.y() * e.z());
        sum += r->relative.getOrigin() * vol;
        total += vol;
      }
      b->offset.setIdentity();
      b->offset.setOrigin(sum / total);
      btTransform inv = b->offset.inverse();
      b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids.size()));
      for (ColliderRecord* r : b->solids) {
        r->local = inv * r->relative;
        b->compound->addChildShape(r->local, r->shape.get());
      }
      shape = b->compound.get();
    } else {
      if (!b->placeholder) b->placeholder = std::make_unique<btSphereShape>(0.05f);
      b->offset.setIdentity();
      shape = b->placeholder.get();
    }
    rb->centerOfMass_ = FromBt(b->offset.getOrigin());

    b->kinematic = rb->isKinematic_;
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
    body->setDamping(0.0f, 0.0f);
    body->setSleepingThresholds(kSleepSpeed, SleepAngularSpeed(mass, inertia));
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    b->still = false;
    b->movedStep = NextStep();
    if (b->kinematic) {
      body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body->forceActivationState(rb->sleeping_ ? ISLAND_SLEEPING : ACTIVE_TAG);
      body->setDeactivationTime(0.0f);
    }
    int bflags = body->getFlags() | BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(bflags);
    auto c = rb->constraints_;
    body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                     HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                     HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    bool ccd = !b->kinematic && shape->isConvex() && rb->collisionDetectionMode_ != CollisionDetectionMode::Discrete;
    float inner = b->solids.empty() ? 0.0f : b->solids[0]->inner;
    body->setCcdMotionThreshold(ccd ? inner : 0.0f);
    body->setCcdSweptSphereRadius(ccd ? inner * 0.9f : 0.0f);

    btTransform pose = rbPose * b->offset;
    body->setWorldTransform(pose);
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
    for (ColliderRecord* r : b->solids) r->version = r->transform->version();

    int group, mask;
    FilterOf(b, group, mask);
    world.addRigidBody(body, group, mask);
    body->setGravity(!b->kinematic && rb->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    b->inWorld = true;
    b->movedFrame = Time::frameCount;
    AddHot(b);
    // Joints are made again from the pose the bodies have now: a ragdoll going limp keeps it.
    for (JointRecord* j : b->joints) MarkDirty(j);
  }

  void RebuildJoint(JointRecord* j) {
    j->dirty = false;
    if (j->constraint) {
      world.removeConstraint(j->constraint.get());
      j->constraint.reset();
    }
    CharacterJoint* cj = j->joint;
    BodyRecord* a = cj->GetComponent<Rigidbody>() ? cj->GetComponent<Rigidbody>()->record_ : nullptr;
    Rigidbody* other = cj->connectedBody_.get();
    BodyRecord* b = other ? other->record_ : nullptr;
    if (j->a != a || j->b != b) {
      if (j->a) std::erase(j->a->joints, j);
      if (j->b) std::erase(j->b->joints, j);
      j->a = a;
      j->b = b;
      if (a) a->joints.push_back(j);
      if (b && b != a) b->joints.push_back(j);
    }
    if (!a || !b || a == b || !a->inWorld || !b->inWorld) return;
    // Between two kinematic bodies a joint has nothing to move: it waits, unbuilt, until one of
    // them turns dynamic (that rebuilds the body and with it the joint).
    if (a->kinematic && b->kinematic) return;
    // Frames: the joint point in each body, twist axis along the bone (from the joint towards the
    // body's centre), in the pose the bodies have now.
    btTransform worldA = a->body->getWorldTransform();
    btTransform worldB = b->body->getWorldTransform();
    btVector3 pivot = TransformWorld(a->transform) * ToBt(cj->anchor_);
    btVector3 twist = worldA.getOrigin() - pivot;
    if (twist.length2() < 1e-10f) twist = worldA.getBasis() * btVector3(0, 1, 0);
    twist.normalize();
    btVector3 x = twist, y, z;
    btPlaneSpace1(x, y, z);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frame(basis, pivot);
    btTransform inA = worldA.inverse() * frame;
    btTransform inB = worldB.inverse() * frame;
    auto c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, inA, inB);
    c->setLimit(cj->swingLimit_ * Mathf::Deg2Rad, cj->swingLimit_ * Mathf::Deg2Rad, cj->twistLimit_ * Mathf::Deg2Rad);
    world.addConstraint(c.get(), !cj->enableCollision_);
    j->constraint = std::move(c);
  }

  void ProcessDirty() {
    while (!dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyJoints.empty()) {
      while (!dirtyColliders.empty()) {
        std::vector<ColliderRecord*> list;
        list.swap(dirtyColliders);
        for (ColliderRecord* r : list) RebuildCollider(r);
      }
      if (!dirtyBodies.empty()) {
        std::vector<BodyRecord*> list;
        list.swap(dirtyBodies);
        for (BodyRecord* b : list) RebuildBody(b);
        continue;
      }
      std::vector<JointRecord*> list;
      list.swap(dirtyJoints);
      for (JointRecord* j : list) RebuildJoint(j);
    }
  }

  // ---- transform sync -----------------------------------------------------------------------

  void AddHot(ColliderRecord* r) {
    if (std::find(hotColliders.begin(), hotColliders.end(), r) == hotColliders.end()) hotColliders.push_back(r);
  }
  void AddHot(BodyRecord* b) {
    if (std::find(hotBodies.begin(), hotBodies.end(), b) == hotBodies.end()) hotBodies.push_back(b);
  }

  // The broadphase box of a moved object. Within a step the world updates every active object's
  // box itself, so those wait for it.
  void UpdateAabb(btCollisionObject* o) {
    if (inStep && o->isActive()) return;
    world.updateSingleAabb(o);
  }
  bool inStep = false;
  int stepIndex = 0;  // steps begun
  // The step that sees a change made now.
  int NextStep() const { return inStep ? stepIndex : stepIndex + 1; }

  // A kinematic body moved: it is active in Bullet for the step that sees the move.
  void Moved(BodyRecord* b) {
    b->movedStep = NextStep();
    if (b->still) {
      b->still = false;
      b->body->forceActivationState(DISABLE_DEACTIVATION);
    }
  }
  void WakeStill(const btCollisionObject* o) {
    if (o->getUserIndex() != kBodyObject) return;
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (b->still) Moved(b);
  }
  // Kinematic bodies that did not move this step rest, with no velocity, until they move.
  void RestStillBodies() {
    for (auto& bp : bodies) {
      BodyRecord* b = bp.get();
      if (!b->inWorld || !b->kinematic || b->still || b->movedStep >= stepIndex) continue;
      btRigidBody* body = b->body.get();
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      body->forceActivationState(ISLAND_SLEEPING);
      b->still = true;
    }
  }

  // Brings one collider up to date with its transform and layer.
  void SyncCollider(ColliderRecord* r) {
    int layer = LayerOf(r);
    if (layer != r->layer) {
      r->layer = layer;
      if (r->inBody) {
        ReAdd(r->body);
      } else if (r->object) {
        ReAdd(r);
      }
    }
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
      BodyRecord* b = r->body;
      if (r->transform == b->transform) return;
      btTransform rel = TransformWorld(b->transform).inverse() * ShapeWorld(*r);
      if (SameTransform(rel, r->relative)) return;
      r->relative = rel;
      r->movedFrame = Time::frameCount;
      if (b->solids.size() == 1) {
        b->offset = rel;
        b->rb->centerOfMass_ = FromBt(rel.getOrigin());
        btTransform pose = TransformWorld(b->transform) * b->offset;
        b->body->setWorldTransform(pose);
        if (!b->kinematic) b->body->setInterpolationWorldTransform(pose);
        if (b->kinematic) Moved(b);
        UpdateAabb(b->body.get());
      } else if (b->compound) {
        r->local = b->offset.inverse() * rel;
        for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
          if (b->compound->getChildShape(i) == r->shape.get()) b->compound->updateChildTransform(i, r->local, true);
        if (b->kinematic) Moved(b);
        UpdateAabb(b->body.get());
      }
      return;
    }
    if (!r->object) return;
    r->object->setWorldTransform(ShapeWorld(*r));
    UpdateAabb(r->object.get());
    r->movedFrame = Time::frameCount;
  }

  void SyncBody(BodyRecord* b) {
    unsigned v = b->transform->version();
    if (v == b->version || !b->inWorld) return;
    b->version = v;
    b->movedFrame = Time::frameCount;
    btTransform pose = TransformWorld(b->transform) * b->offset;
    b->body->setWorldTransform(pose);
    if (!b->kinematic) {
      b->body->setInterpolationWorldTransform(pose);
      b->body->activate(true);
    } else {
      Moved(b);
    }
    UpdateAabb(b->body.get());
  }

  void SyncAll() {
    ProcessDirty();
    for (auto& b : bodies) SyncBody(b.get());
    for (auto& r : colliders) SyncCollider(r.get());
    ProcessDirty();
    const int frame = Time::frameCount;
    hotColliders.clear();
    for (auto& r : colliders)
      if (frame - r->movedFrame <= kHotFrames) hotColliders.push_back(r.get());
    hotBodies.clear();
    for (auto& b : bodies)
      if (frame - b->movedFrame <= kHotFrames || (b->inWorld && !b->kinematic && b->body->isActive()))
        hotBodies.push_back(b.get());
    lastFullSyncFrame = frame;
    // Once the resting objects have settled into the broadphase's fixed tree, rebuild that tree
    // top down: queries walk it far faster than the tree grown by insertion.
    int fixed = broadphase.m_sets[1].m_leaves;
    if (fixed != fixedLeaves) {
      fixedLeaves = fixed;
      fixedChangedFrame = frame;
      fixedOptimized = false;
    } else if (!fixedOptimized && frame - fixedChangedFrame > 2 && fixed > 0) {
      broadphase.m_sets[1].optimizeTopDown();
      fixedOptimized = true;
    }
  }
  int fixedLeaves = 0;
  int fixedChangedFrame = 0;
  bool fixedOptimized = false;

  void SyncForQuery() {
    if (!dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyJoints.empty()) ProcessDirty();
    // Nothing moved since the last sync: the world is current.
    if (Time::frameCount == lastFullSyncFrame && Transform::changeCount() == lastSyncChange) return;
    if (Time::frameCount != lastFullSyncFrame) {
      SyncAll();
    } else {
      for (size_t i = 0; i < hotBodies.size(); ++i) SyncBody(hotBodies[i]);
      for (size_t i = 0; i < hotColliders.size(); ++i) SyncCollider(hotColliders[i]);
      // A resting collider moved this frame: check every one (a version compare each).
      if (Transform::changeCount() != lastSyncChange) {
        for (auto& b : bodies) SyncBody(b.get());
        for (auto& r : colliders) SyncCollider(r.get());
        ProcessDirty();
      }
    }
    lastSyncChange = Transform::changeCount();
  }
  unsigned long long lastSyncChange = 0;

  // Re-adds a Bullet object so that its filter and pairs are worked out again.
  void ReAdd(ColliderRecord* r) {
    if (!r->object) return;
    world.removeCollisionObject(r->object.get());
    int group, mask;
    FilterOf(r, group, mask);
    world.addCollisionObject(r->object.get(), group, mask);
  }
  void ReAdd(BodyRecord* b) {
    if (!b->inWorld) return;
    world.removeRigidBody(b->body.get());
    int group, mask;
    FilterOf(b, group, mask);
    world.addRigidBody(b->body.get(), group, mask);
    b->body->setGravity(!b->kinematic && b->rb->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
  }
  void ReAddAll() {
    for (auto& r : colliders) ReAdd(r.get());
    for (auto& b : bodies) ReAdd(b.get());
  }

  // Drops cached pairs that the filter no longer allows.
  void RefilterPairs() {
    struct Refilter : btOverlapCallback {
      PairFilter* f;
      bool processOverlap(btBroadphasePair& p) override { return !f->needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1); }
    } cb;
    cb.f = &filter;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&cb, &dispatcher);
  }

  // ---- pair rules ---------------------------------------------------------------------------

  struct Side {
    BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    ColliderRecord* single = nullptr;
    BodyRecord* self = nullptr;
  };
  static Side SideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kColliderObject) {
      auto* r = static_cast<ColliderRecord*>(o->getUserPointer());
      s.body = r->body;
      s.trigger = r->trigger;
      s.single = r;
    } else {
      auto* b = static_cast<BodyRecord*>(o->getUserPointer());
      s.body = b;
      s.self = b;
      s.dynamic = !b->kinematic && !b->solids.empty();
    }
    return s;
  }

  bool Ignored(const Side& a, const Side& b) const {
    auto each = [](const Side& s, auto&& fn) {
      if (s.single) return fn(s.single);
      for (ColliderRecord* r : s.self->solids)
        if (!fn(r)) return false;
      return true;
    };
    if ((!a.single && a.self->solids.empty()) || (!b.single && b.self->solids.empty())) return false;
    return each(a, [&](ColliderRecord* x) {
      return each(b, [&](ColliderRecord* y) { return ignored.count(PairKey(x->order, y->order)) != 0; });
    });
  }

  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    Side a = SideOf(o0), b = SideOf(o1);
    if (a.body && a.body == b.body) return false;
    if ((a.self && a.self->solids.empty()) || (b.self && b.self->solids.empty())) return false;
    if (a.trigger || b.trigger) {
      if (!a.body && !b.body) return false;
    } else if (!a.dynamic && !b.dynamic) {
      return false;
    }
    if (!ignored.empty() && Ignored(a, b)) return false;
    return true;
  }

  // The collider of a Bullet object at a contact: a compound child by index, else the nearest child.
  static ColliderRecord* Resolve(const btCollisionObject* o, int index, const btVector3& point) {
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (b->solids.size() == 1) return b->solids[0];
    if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[static_cast<size_t>(index)];
    ColliderRecord* best = b->solids[0];
    float bestD = 1e30f;
    for (ColliderRecord* r : b->solids) {
      btVector3 mn, mx;
      r->shape->getAabb(o->getWorldTransform() * r->local, mn, mx);
      btVector3 q = point;
      q.setMax(mn);
      q.setMin(mx);
      float d = (q - point).length2();
      if (d < bestD) {
        bestD = d;
        best = r;
      }
    }
    return best;
  }

  // ---- stepping -----------------------------------------------------------------------------

  void PushBodies(float dt) {
    for (auto& bp : bodies) {
      BodyRecord* b = bp.get();
      if (!b->inWorld) continue;
      Rigidbody* rb = b->rb;
      btRigidBody* body = b->body.get();
      if (b->kinematic) {
        if (rb->moveSet_ || rb->moveRotSet_) {
          Vector3 p = rb->moveSet_ ? rb->movePosition_ : b->transform->position();
          Quaternion q = rb->moveRotSet_ ? rb->moveRotation_ : b->transform->rotation();
          body->setWorldTransform(Pose(p, q) * b->offset);
          Moved(b);
          UpdateAabb(body);
        }
        rb->velocitySet_ = false;
        rb->force_ = rb->torque_ = rb->impulse_ = rb->angularImpulse_ = rb->deltaV_ = rb->deltaW_ = Vector3::zero;
        b->preVelocity = body->getLinearVelocity();
        continue;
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
        wake = rb->velocity_.sqrMagnitude() > 0.0f || rb->angularVelocity_.sqrMagnitude() > 0.0f;
      }
      if (rb->drag_ > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * std::max(0.0f, 1.0f - rb->drag_ * dt));
      if (rb->angularDrag_ > 0.0f)
        body->setAngularVelocity(body->getAngularVelocity() * std::max(0.0f, 1.0f - rb->angularDrag_ * dt));
      if (rb->deltaV_.sqrMagnitude() > 0.0f || rb->deltaW_.sqrMagnitude() > 0.0f) {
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
      b->preVelocity = body->getLinearVelocity();
      b->preAngular = body->getAngularVelocity();
    }
  }

  void WriteBack() {
    std::vector<std::pair<int, BodyRecord*>> order;
    for (auto& bp : bodies) {
      BodyRecord* b = bp.get();
      if (!b->inWorld) continue;
      Rigidbody* rb = b->rb;
      if (b->kinematic) {
        if (rb->moveSet_ || rb->moveRotSet_) order.emplace_back(Depth(b->transform), b);
        continue;
      }
      bool active = b->body->isActive();
      rb->sleeping_ = !active;
      if (active || b->wasActive) order.emplace_back(Depth(b->transform), b);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
      Rigidbody* rb = b->rb;
      if (b->kinematic) {
        Vector3 p = rb->moveSet_ ? rb->movePosition_ : b->transform->position();
        Quaternion q = rb->moveRotSet_ ? rb->moveRotation_ : b->transform->rotation();
        b->transform->SetPositionAndRotation(p, q);
      } else {
        btTransform t = b->body->getWorldTransform() * b->offset.inverse();
        b->transform->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()).normalized());
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = AxialFromBt(b->body->getAngularVelocity());
      }
      rb->moveSet_ = rb->moveRotSet_ = false;
      b->version = b->transform->version();
      b->movedFrame = Time::frameCount;
    }
    for (auto& bp : bodies) bp->rb->moveSet_ = bp->rb->moveRotSet_ = false;
  }

  void Step(float dt) {
    inStep = true;
    ++stepIndex;
    SyncAll();
    PushBodies(dt);
    RestStillBodies();
    world.stepSimulation(dt, 0, dt);
    inStep = false;
    // Only dynamic bodies moved in the step; kinematic ones and colliders were updated as they
    // were synced.
    for (auto& b : bodies)
      if (b->inWorld && !b->kinematic && b->body->isActive()) world.updateSingleAabb(b->body.get());
    WriteBack();
    Dispatch();
  }

  // ---- contacts and callbacks ---------------------------------------------------------------

  static Vector3 PreVelocityOf(const ColliderRecord* r) {
    if (r->inBody && r->body->inWorld) return FromBt(r->body->preVelocity);
    return Vector3::zero;
  }

  void CollectPairs(std::vector<Pair>& out) {
    std::unordered_map<uint64_t, size_t> index;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int pts = m->getNumContacts();
      if (pts == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
      for (int k = 0; k < pts; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        ColliderRecord* c0 = Resolve(o0, pt.m_index0, pt.getPositionWorldOnA());
        ColliderRecord* c1 = Resolve(o1, pt.m_index1, pt.getPositionWorldOnB());
        if (!c0 || !c1 || c0 == c1) continue;
        bool swap = c0->order > c1->order;
        ColliderRecord* a = swap ? c1 : c0;
        ColliderRecord* b = swap ? c0 : c1;
        uint64_t key = PairKey(a->order, b->order);
        auto [it, fresh] = index.try_emplace(key, out.size());
        if (fresh) {
          Pair p;
          p.key = key;
          p.a = a;
          p.b = b;
          p.trigger = a->trigger || b->trigger;
          out.push_back(std::move(p));
        }
        Pair& p = out[it->second];
        if (p.trigger || p.contacts.size() >= 8) continue;
        // Bullet's normal points from body1 to body0; a sees it pointing towards itself.
        btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = FromBt(normal).normalized();
        cp.separation = pt.getDistance();
        p.contacts.push_back(cp);
      }
    }
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  }

  void Dispatch() {
    std::vector<Pair> now;
    CollectPairs(now);
    std::vector<Event> events;
    auto makeEvent = [](EventKind k, const Pair& p) {
      Event e;
      e.kind = k;
      e.a = p.a->collider;
      e.b = p.b->collider;
      return e;
    };
    size_t i = 0, j = 0;
    while (i < now.size() || j < pairs.size()) {
      if (j == pairs.size() || (i < now.size() && now[i].key < pairs[j].key)) {
        Pair& p = now[i++];
        p.entered = true;
        if (p.trigger) {
          events.push_back(makeEvent(EventKind::TriggerEnter, p));
        } else {
          Event e = makeEvent(EventKind::CollisionEnter, p);
          e.contacts = p.contacts;
          e.relativeVelocity = PreVelocityOf(p.b) - PreVelocityOf(p.a);
          events.push_back(std::move(e));
        }
      } else if (i == now.size() || pairs[j].key < now[i].key) {
        const Pair& p = pairs[j++];
        if (p.trigger) events.push_back(makeEvent(EventKind::TriggerExit, p));
      } else {
        Pair& p = now[i++];
        const Pair& old = pairs[j++];
        if (p.trigger != old.trigger) {
          // A collider switched between trigger and solid: a new contact of the other kind.
          p.entered = true;
          if (old.trigger) events.push_back(makeEvent(EventKind::TriggerExit, old));
          if (p.trigger) {
            events.push_back(makeEvent(EventKind::TriggerEnter, p));
          } else {
            Event e = makeEvent(EventKind::CollisionEnter, p);
            e.contacts = p.contacts;
            e.relativeVelocity = PreVelocityOf(p.b) - PreVelocityOf(p.a);
            events.push_back(std::move(e));
          }
        } else if (p.trigger) {
          events.push_back(makeEvent(EventKind::TriggerStay, p));
        }
      }
    }
    pairs.swap(now);
    dispatching = true;
    for (Event& e : events) {
      if (!e.a || !e.b) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter:
        case EventKind::TriggerStay:
        case EventKind::TriggerExit:
          DeliverTrigger(e.kind, e.a, e.b);
          DeliverTrigger(e.kind, e.b, e.a);
          break;
        case EventKind::CollisionEnter: {
          DeliverCollision(e.a, e.b, e.contacts, e.relativeVelocity, false);
          DeliverCollision(e.b, e.a, e.contacts, e.relativeVelocity * -1.0f, true);
          break;
        }
      }
    }
    dispatching = false;
  }

  // The objects that hear about a collider's contacts: its own, then its rigidbody's.
  static std::vector<ObjectRef<Component>> Receivers(Collider* c) {
    std::vector<ObjectRef<Component>> out;
    auto add = [&out](GameObject* go) {
      if (!go || go->destroyRequested()) return;
      for (auto& comp : go->components())
        if (comp.get() != go->transform()) out.emplace_back(comp.get());
    };
    add(c->gameObject());
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
    return out;
  }

  static bool CanReceive(Component* c) {
    return c && !c->destroyRequested() && c->gameObject() && c->gameObject()->activeInHierarchy() &&
           !c->gameObject()->destroyRequested();
  }

  static void DeliverTrigger(EventKind kind, const ObjectRef<Collider>& self, const ObjectRef<Collider>& other) {
    if (!self || !other) return;
    for (auto& ref : Receivers(self.get())) {
      if (!self || !other) return;
      Component* c = ref.get();
      if (!CanReceive(c)) continue;
      switch (kind) {
        case EventKind::TriggerEnter: c->OnTriggerEnter(other.get()); break;
        case EventKind::TriggerStay: c->OnTriggerStay(other.get()); break;
        default: c->OnTriggerExit(other.get()); break;
      }
    }
  }

  static void DeliverCollision(const ObjectRef<Collider>& self, const ObjectRef<Collider>& other,
                               const std::vector<ContactPoint>& contacts, const Vector3& relativeVelocity,
                               bool flip) {
    if (!self || !other) return;
    auto receivers = Receivers(self.get());
    for (auto& ref : receivers) {
      if (!self || !other) return;
      Component* c = ref.get();
      if (!CanReceive(c)) continue;
      Collision col;
      Collider* o = other.get();
      col.collider = o;
      col.gameObject = o->gameObject();
      col.rigidbody = o->attachedRigidbody();
      col.transform = col.rigidbody ? col.rigidbody->transform() : o->transform();
      col.relativeVelocity = relativeVelocity;
      col.contacts.reserve(contacts.size());
      for (const ContactPoint& p : contacts) {
        ContactPoint q = p;
        if (flip) q.normal = q.normal * -1.0f;
        q.thisCollider = self.get();
        q.otherCollider = o;
        col.contacts.push_back(q);
      }
      c->OnCollisionEnter(col);
    }
  }

  // Gives back the pre-contact velocities of a pair that met in the last step.
  void UndoContact(ColliderRecord* x, ColliderRecord* y) {
    uint64_t key = PairKey(x->order, y->order);
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    if (it == pairs.end() || it->key != key || !it->entered || it->trigger) return;
    for (ColliderRecord* r : {x, y}) {
      if (!r->inBody || !r->body->inWorld || r->body->kinematic) continue;
      BodyRecord* b = r->body;
      b->body->setLinearVelocity(b->preVelocity);
      b->body->setAngularVelocity(b->preAngular);
      b->body->activate(true);
      b->rb->velocity_ = FromBt(b->preVelocity);
      b->rb->angularVelocity_ = AxialFromBt(b->preAngular);
    }
    it->entered = false;
  }

  // ---- queries ------------------------------------------------------------------------------

  struct RayHitRec {
    ColliderRecord* rec = nullptr;
    float t = 0.0f;
    btVector3 normal{0, 0, 0};
  };

  // Ray against one shape in Bullet space; t along the unit direction, at most maxT.
  static bool RayShape(const ColliderRecord& r, const btTransform& w, const btVector3& from, const btVector3& dir,
                       float maxT, float& t, btVector3& normal) {
    switch (r.kind) {
      case ColliderShape::Box: {
        const btMatrix3x3& basis = w.getBasis();
        btVector3 rel = from - w.getOrigin();
        btVector3 o = rel * basis;  // into the box's axes
        btVector3 d = dir * basis;
        float tmin = -1e30f, tmax = 1e30f;
        int axis = -1;
        float sign = 1.0f;
        for (int i = 0; i < 3; ++i) {
          float h = r.half[i];
          if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
          }
          float inv = 1.0f / d[i];
          float t1 = (-h - o[i]) * inv, t2 = (h - o[i]) * inv;
          float s = -1.0f;
          if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
          }
          if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
          }
          if (t2 < tmax) tmax = t2;
          if (tmin > tmax) return false;
        }
        if (axis < 0 || tmin < 0.0f || tmin > maxT) return false;  // inside, or beyond the length
        btVector3 n(0, 0, 0);
        n[axis] = sign;
        normal = basis * n;
        t = tmin;
        return true;
      }
      case ColliderShape::Sphere: {
        btVector3 m = from - w.getOrigin();
        float b = m.dot(dir);
        float c = m.length2() - r.radius * r.radius;
        if (c <= 0.0f || b > 0.0f) return false;
        float disc = b * b - c;
        if (disc < 0.0f) return false;
        float hit = -b - std::sqrt(disc);
        if (hit > maxT) return false;
        t = std::max(0.0f, hit);
        normal = (m + dir * t) / r.radius;
        return true;
      }
      case ColliderShape::Capsule: {
        const btMatrix3x3& basis = w.getBasis();
        btVector3 o = (from - w.getOrigin()) * basis;
        btVector3 d = dir * basis;
        const int k = r.axis;
        const float rad = r.radius, hl = r.halfLength;
        // Inside: no hit.
        btVector3 onAxis(0, 0, 0);
        onAxis[k] = std::clamp(o[k], -hl, hl);
        if ((o - onAxis).length2() <= rad * rad) return false;
        float best = 1e30f;
        btVector3 bestN;
        // The side.
        btVector3 op = o, dp = d;
        op[k] = 0.0f;
        dp[k] = 0.0f;
        float A = dp.length2();
        if (A > 1e-12f) {
          float B = op.dot(dp), C = op.length2() - rad * rad;
          float disc = B * B - A * C;
          if (disc >= 0.0f) {
            float s = (-B - std::sqrt(disc)) / A;
            if (s >= 0.0f) {
              float y = o[k] + d[k] * s;
              if (y >= -hl && y <= hl) {
                best = s;
                bestN = (op + dp * s) / rad;
              }
            }
          }
        }
        // The end spheres.
        for (float end : {-hl, hl}) {
          btVector3 c(0, 0, 0);
          c[k] = end;
          btVector3 m = o - c;
          float b = m.dot(d), cc = m.length2() - rad * rad;
          if (b > 0.0f && cc > 0.0f) continue;
          float disc = b * b - cc;
          if (disc < 0.0f) continue;
          float s = -b - std::sqrt(disc);
          if (s >= 0.0f && s < best) {
            best = s;
            bestN = (m + d * s) / rad;
          }
        }
        if (best > maxT) return false;
        t = best;
        normal = basis * bestN;
        return true;
      }
      case ColliderShape::Mesh: {
        struct Tri : btTriangleRaycastCallback {
          btVector3 n{0, 0, 0};
          bool hit = false;
          Tri(const btVector3& a, const btVector3& b) : btTriangleRaycastCallback(a, b) {}
          btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int, int) override {
            n = normalLocal;
            hit = true;
            return fraction;
          }
        };
        btTransform inv = w.inverse();
        btVector3 a = inv * from, b = inv * (from + dir * maxT);
        Tri cb(a, b);
        static_cast<btBvhTriangleMeshShape*>(r.shape.get())->performRaycast(&cb, a, b);
        if (!cb.hit) return false;
        t = cb.m_hitFraction * maxT;
        normal = (w.getBasis() * cb.n).normalized();
        if (normal.dot(dir) > 0.0f) normal = -normal;
        return true;
      }
    }
    return false;
  }

  struct RayQuery {
    btVector3 from, dir;
    float maxT;
    int mask;
    bool triggers;
    bool all;
    RayHitRec best;
    std::vector<RayHitRec>* hits = nullptr;

    RayQuery(const btVector3& f, const btVector3& d, float len, int m, bool trig, bool everything)
        : from(f), dir(d), maxT(len), mask(m), triggers(trig), all(everything) {
      best.t = len;
    }

    void Test(ColliderRecord* r, const btTransform& w) {
      if (r->trigger && !triggers) return;
      if (!((mask >> LayerOf(r)) & 1)) return;
      float limit = all ? maxT : best.t;
      float t;
      btVector3 n;
      if (!RayShape(*r, w, from, dir, limit, t, n)) return;
      if (all) {
        hits->push_back({r, t, n});
      } else if (!best.rec || t < best.t) {
        best = {r, t, n};
      }
    }

    void Visit(const btBroadphaseProxy* proxy) {
      ForEachSolid(proxy, [this](ColliderRecord* r, const btTransform& w) { Test(r, w); });
    }
    float limit() const { return all ? maxT : best.t; }
  };

  struct WalkEntry {
    const btDbvtNode* node;
    float t;
  };
  std::vector<WalkEntry> walkSpill;

  // Walks the broadphase's trees along a ray, nearer boxes first, and skips every box that the
  // ray enters beyond the query's current limit (the nearest hit so far).
  void WalkRay(RayQuery& q) {
    float inv[3], start[3];
    for (int i = 0; i < 3; ++i) {
      inv[i] = std::fabs(q.dir[i]) > 1e-20f ? 1.0f / q.dir[i] : 1e30f;
      start[i] = q.from[i] * inv[i];
    }
    float limit = q.limit();
    auto enter = [&](const btDbvtVolume& v, float& t) __attribute__((always_inline)) {
      const btVector3& mn = v.Mins();
      const btVector3& mx = v.Maxs();
      float lo = 0.0f, hi = limit;
      for (int i = 0; i < 3; ++i) {
        float t1 = mn[i] * inv[i] - start[i], t2 = mx[i] * inv[i] - start[i];
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
      }
      t = lo;
      return lo <= hi;
    };
    constexpr int kStack = 64;
    WalkEntry stack[kStack];
    for (const btDbvt& set : broadphase.m_sets) {
      if (!set.m_root) continue;
      float t;
      if (!enter(set.m_root->volume, t)) continue;
      int sp = 0;
      walkSpill.clear();
      stack[sp++] = {set.m_root, t};
      while (sp > 0 || !walkSpill.empty()) {
        WalkEntry e;
        if (!walkSpill.empty()) {
          e = walkSpill.back();
          walkSpill.pop_back();
        } else {
          e = stack[--sp];
        }
        if (e.t > limit) continue;
        if (e.node->isleaf()) {
          q.Visit(static_cast<const btBroadphaseProxy*>(e.node->data));
          limit = q.limit();
          continue;
        }
        const btDbvtNode* a = e.node->childs[0];
        const btDbvtNode* b = e.node->childs[1];
        float ta, tb;
        bool ha = enter(a->volume, ta), hb = enter(b->volume, tb);
        auto push = [&](const btDbvtNode* n, float tn) {
          if (sp < kStack && walkSpill.empty()) {
            stack[sp++] = {n, tn};
          } else {
            walkSpill.push_back({n, tn});
          }
        };
        if (ha && hb) {
          if (ta > tb) {
            std::swap(a, b);
            std::swap(ta, tb);
          }
          push(b, tb);
          push(a, ta);
        } else if (ha) {
          push(a, ta);
        } else if (hb) {
          push(b, tb);
        }
      }
    }
  }

  static bool Contains(const btVector3& p, const btVector3& mn, const btVector3& mx) {
    return p.x() >= mn.x() && p.y() >= mn.y() && p.z() >= mn.z() && p.x() <= mx.x() && p.y() <= mx.y() &&
           p.z() <= mx.z();
  }

  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }

  static void Fill(RaycastHit& hit, const RayHitRec& h, const btVector3& from, const btVector3& dir) {
    hit.collider = h.rec->collider;
    hit.distance = h.t;
    hit.point = FromBt(from + dir * h.t);
    hit.normal = FromBt(h.normal).normalized();
  }

  // Sphere overlap with one shape, in Bullet space.
  static bool OverlapShape(const ColliderRecord& r, const btTransform& w, const btVector3& c, float radius) {
    switch (r.kind) {
      case ColliderShape::Box: {
        btVector3 local = (c - w.getOrigin()) * w.getBasis();
        btVector3 q = local;
        q.setMax(-r.half);
        q.setMin(r.half);
        return (local - q).length2() <= radius * radius;
      }
      case ColliderShape::Sphere: {
        float s = radius + r.radius;
        return (c - w.getOrigin()).length2() <= s * s;
      }
      case ColliderShape::Capsule: {
        btVector3 local = (c - w.getOrigin()) * w.getBasis();
        btVector3 q(0, 0, 0);
        q[r.axis] = std::clamp(local[r.axis], -r.halfLength, r.halfLength);
        float s = radius + r.radius;
        return (local - q).length2() <= s * s;
      }
      case ColliderShape::Mesh: {
        struct Tri : btTriangleCallback {
          btVector3 c;
          float r2 = 0.0f;
          bool found = false;
          void processTriangle(btVector3* t, int, int) override {
            if (found) return;
            if ((Closest(c, t[0], t[1], t[2]) - c).length2() <= r2) found = true;
          }
        };
        Tri cb;
        btTransform inv = w.inverse();
        cb.c = inv * c;
        cb.r2 = radius * radius;
        btVector3 ext(radius, radius, radius);
        static_cast<const btConcaveShape*>(r.shape.get())->processAllTriangles(&cb, cb.c - ext, cb.c + ext);
        return cb.found;
      }
    }
    return false;
  }

  static btVector3 Closest(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
  }
};

// ---- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { current_ = this; }

PhysicsWorld::~PhysicsWorld() {
  if (current_ == this) current_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  if (current_) return *current_;
  return *Application::instance().GetOrCreateSubsystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() { return current_; }

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  static const int kPhysicsScope = Profiler::Id("physics");
  ProfileScope scope(kPhysicsScope);
  impl_->Step(dt);
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = c;
  rec->order = c->GetInstanceID();
  rec->kind = c->shape();
  rec->transform = c->transform();
  rec->movedFrame = Time::frameCount;
  c->record_ = rec.get();
  impl_->MarkDirty(rec.get());
  impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  ColliderRecord* r = c->record_;
  if (!r) return;
  Impl& m = *impl_;
  c->record_ = nullptr;
  m.DetachCollider(r);
  std::erase(m.dirtyColliders, r);
  std::erase(m.hotColliders, r);
  std::erase_if(m.pairs, [r](const Impl::Pair& p) { return p.a == r || p.b == r; });
  std::erase_if(m.colliders, [r](const std::unique_ptr<ColliderRecord>& x) { return x.get() == r; });
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (c->record_) impl_->MarkDirty(c->record_);
}

void PhysicsWorld::ForgetCollider(Collider* c) {
  const uint32_t id = static_cast<uint32_t>(c->GetInstanceID());
  std::erase_if(impl_->ignored, [id](uint64_t k) { return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id; });
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->record_) return;
  Impl& m = *impl_;
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = rb;
  rec->transform = rb->transform();
  rec->movedFrame = Time::frameCount;
  rb->record_ = rec.get();
  m.MarkDirty(rec.get());
  // Colliders below may now move with this body.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->record_) m.MarkDirty(c->record_);
  for (auto& j : m.joints) m.MarkDirty(j.get());
  m.bodies.push_back(std::move(rec));
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  BodyRecord* b = rb->record_;
  if (!b) return;
  Impl& m = *impl_;
  rb->record_ = nullptr;
  m.RemoveBodyFromWorld(b);
  for (JointRecord* j : b->joints) {
    if (j->a == b) j->a = nullptr;
    if (j->b == b) j->b = nullptr;
    m.MarkDirty(j);
  }
  for (ColliderRecord* r : b->attached) {
    r->body = nullptr;
    r->inBody = false;
    m.MarkDirty(r);
  }
  b->attached.clear();
  b->solids.clear();
  std::erase(m.dirtyBodies, b);
  std::erase(m.hotBodies, b);
  std::erase_if(m.bodies, [b](const std::unique_ptr<BodyRecord>& x) { return x.get() == b; });
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
  if (rb->record_) impl_->MarkDirty(rb->record_);
}

void PhysicsWorld::AddJoint(CharacterJoint* j) {
  if (j->record_) return;
  auto rec = std::make_unique<JointRecord>();
  rec->joint = j;
  j->record_ = rec.get();
  impl_->MarkDirty(rec.get());
  impl_->joints.push_back(std::move(rec));
}

void PhysicsWorld::RemoveJoint(CharacterJoint* j) {
  JointRecord* r = j->record_;
  if (!r) return;
  Impl& m = *impl_;
  j->record_ = nullptr;
  if (r->constraint) m.world.removeConstraint(r->constraint.get());
  if (r->a) std::erase(r->a->joints, r);
  if (r->b) std::erase(r->b->joints, r);
  std::erase(m.dirtyJoints, r);
  std::erase_if(m.joints, [r](const std::unique_ptr<JointRecord>& x) { return x.get() == r; });
}

void PhysicsWorld::JointChanged(CharacterJoint* j) {
  if (j->record_) impl_->MarkDirty(j->record_);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
  float len = direction.magnitude();
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
  Impl& m = *impl_;
  m.SyncForQuery();
  float maxT = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction / len);
  Impl::RayQuery q(from, dir, maxT, layerMask, m.HitsTriggers(triggers), false);
  m.WalkRay(q);
  if (!q.best.rec) return false;
  if (hit) Impl::Fill(*hit, q.best, from, dir);
  return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
  out.clear();
  float len = direction.magnitude();
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return;
  Impl& m = *impl_;
  m.SyncForQuery();
  float maxT = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction / len);
  std::vector<Impl::RayHitRec> hits;
  Impl::RayQuery q(from, dir, maxT, layerMask, m.HitsTriggers(triggers), true);
  q.hits = &hits;
  m.WalkRay(q);
  std::sort(hits.begin(), hits.end(), [](const Impl::RayHitRec& a, const Impl::RayHitRec& b) {
    return a.t != b.t ? a.t < b.t : a.rec->order < b.rec->order;
  });
  out.resize(hits.size());
  for (size_t i = 0; i < hits.size(); ++i) Impl::Fill(out[i], hits[i], from, dir);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  float len = direction.magnitude();
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  Impl& m = *impl_;
  m.SyncForQuery();
  float maxT = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction / len);
  btVector3 to = from + dir * maxT;

  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    int mask;
    bool triggers;
    ColliderRecord* rec = nullptr;
    Sweep(const btVector3& f, const btVector3& t, int m, bool trig)
        : ClosestConvexResultCallback(f, t), mask(m), triggers(trig) {}
    bool Accept(const ColliderRecord* r) const {
      return (!r->trigger || triggers) && ((mask >> Impl::LayerOf(r)) & 1);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!o->getUserPointer()) return false;
      if (o->getUserIndex() == kColliderObject) return Accept(static_cast<const ColliderRecord*>(o->getUserPointer()));
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      for (const ColliderRecord* r : b->solids)
        if (Accept(r)) return true;
      return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& res, bool normalInWorld) override {
      const btCollisionObject* o = res.m_hitCollisionObject;
      ColliderRecord* r = nullptr;
      if (o->getUserIndex() == kColliderObject) {
        r = static_cast<ColliderRecord*>(o->getUserPointer());
      } else {
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        int idx = res.m_localShapeInfo ? res.m_localShapeInfo->m_triangleIndex : 0;
        if (b->solids.size() == 1) idx = 0;
        if (idx < 0 || idx >= static_cast<int>(b->solids.size())) return m_closestHitFraction;
        r = b->solids[static_cast<size_t>(idx)];
      }
      if (!Accept(r)) return m_closestHitFraction;
      // A collider the sphere overlaps at its start is not a hit.
      if (res.m_hitFraction <= 0.0f) return m_closestHitFraction;
      rec = r;
      return ClosestConvexResultCallback::addSingleResult(res, normalInWorld);
    }
  };

  btSphereShape sphere(radius);
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  Sweep cb(from, to, layerMask, m.HitsTriggers(triggers));
  m.world.convexSweepTest(&sphere, a, b, cb, 0.0f);
  if (!cb.hasHit() || !cb.rec) return false;
  if (hit) {
    hit->collider = cb.rec->collider;
    hit->distance = cb.m_closestHitFraction * maxT;
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(cb.m_hitNormalWorld).normalized();
  }
  return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& out, bool firstOnly) {
  out.clear();
  if (!(radius >= 0.0f)) return;
  Impl& m = *impl_;
  m.SyncForQuery();
  struct Box : btBroadphaseAabbCallback {
    btVector3 c;
    float r;
    int mask;
    bool triggers;
    bool firstOnly;
    std::vector<ColliderRecord*> found;
    void Test(ColliderRecord* rec, const btTransform& w) {
      if (rec->trigger && !triggers) return;
      if (!((mask >> Impl::LayerOf(rec)) & 1)) return;
      if (Impl::OverlapShape(*rec, w, c, r)) found.push_back(rec);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      ForEachSolid(proxy, [this](ColliderRecord* rec, const btTransform& w) { Test(rec, w); });
      return !(firstOnly && !found.empty());
    }
  } cb;
  cb.c = ToBt(centre);
  cb.r = radius;
  cb.mask = layerMask;
  cb.triggers = m.HitsTriggers(triggers);
  cb.firstOnly = firstOnly;
  btVector3 ext(radius, radius, radius);
  m.broadphase.aabbTest(cb.c - ext, cb.c + ext, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
  out.reserve(cb.found.size());
  for (ColliderRecord* r : cb.found) out.push_back(r->collider);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  Impl& m = *impl_;
  uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
  if (ignore) {
    if (!m.ignored.insert(key).second) return;
    if (a->record_ && b->record_) m.UndoContact(a->record_, b->record_);
    m.RefilterPairs();
  } else {
    if (m.ignored.erase(key) == 0) return;
    for (Collider* c : {a, b}) {
      ColliderRecord* r = c->record_;
      if (!r) continue;
      if (r->inBody) {
        m.ReAdd(r->body);
      } else {
        m.ReAdd(r);
      }
    }
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return impl_->ignored.count(PairKey(a->GetInstanceID(), b->GetInstanceID())) != 0;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  Impl& m = *impl_;
  auto& m1 = m.layerMasks[static_cast<size_t>(layer1)];
  auto& m2 = m.layerMasks[static_cast<size_t>(layer2)];
  uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  uint32_t old1 = m1, old2 = m2;
  if (ignore) {
    m1 &= ~b2;
    m2 &= ~b1;
  } else {
    m1 |= b2;
    m2 |= b1;
  }
  if (m1 != old1 || m2 != old2) m.ReAddAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (impl_->layerMasks[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
  Impl& m = *impl_;
  m.gravity = g;
  m.world.setGravity(ToBt(g));
  for (auto& b : m.bodies)
    if (b->body) {
      b->body->setGravity(!b->kinematic && b->rb->useGravity_ ? ToBt(g) : btVector3(0, 0, 0));
      if (b->inWorld && !b->kinematic) b->body->activate(true);
    }
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

bool PhysicsWorld::RaycastBaseline(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   Vector3* point) {
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction.normalized() * std::min(maxDistance, kMaxRayLength));
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (point) *point = FromBt(cb.m_hitPointWorld);
  return true;
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace sl
