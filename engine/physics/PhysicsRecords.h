#pragma once
// What the physics world keeps for each collider, rigidbody, joint and watched transform, and the
// conversions between the engine's left-handed space and Bullet's right-handed one. Internal to
// the physics room.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace sl {

class CharacterJoint;
class Rigidbody;
class Transform;

// Left-handed engine, right-handed Bullet: positions and directions flip Z; rotations and the
// axial vectors (angular velocity, torque) flip X and Y.
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, -v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), -v.z()}; }
inline btVector3 AxialToBt(const Vector3& v) { return btVector3(-v.x, -v.y, v.z); }
inline Vector3 AxialFromBt(const btVector3& v) { return {-v.x(), -v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(-q.x, -q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return {-q.x(), -q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a Bullet object's user index says its user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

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
  size_t slot = 0;  // index in the scene's list
  int order = 0;    // creation order (instance id)
  ColliderShape kind = ColliderShape::Box;
  BodyRecord* body = nullptr;  // the rigidbody it moves with
  bool inBody = false;         // a solid of its body, in the Bullet shape of the body's carrier
  BodyRecord* carrier = nullptr;  // in a body: the body whose Bullet object holds the shape
  int childIndex = 0;             // in a body: its place in the carrier's shapes
  std::unique_ptr<btCollisionObject> object;  // its own Bullet object when not in the body
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  btTransform local = btTransform::getIdentity();     // in a body: pose in the carrier's Bullet frame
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
  size_t layerSlot = 0;    // index in the scene's list of its layer
  bool inLayerList = false;
  bool trigger = false;
  Vector3 scale = Vector3::one;
  bool dirty = false;
};

// A rigidbody. A kinematic body below another kinematic body (a living character's bone below
// its hips) rides it: it has no Bullet object of its own, and its solids are shapes of the top
// kinematic body's object (its host), moved within it as the bones move. One Bullet object per
// animated rig keeps the broadphase and Bullet's per-object passes small.
struct BodyRecord {
  Rigidbody* rb = nullptr;
  size_t slot = 0;  // index in the scene's list
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;
  std::vector<ColliderRecord*> solids;    // its own solid colliders, creation order
  std::vector<ColliderRecord*> shapes;    // carried in its Bullet shape: its solids and its riders'
  BodyRecord* host = nullptr;             // the body it rides, if it rides
  std::vector<BodyRecord*> riders;        // bodies riding it
  Transform* parent = nullptr;            // its transform's parent when it was built
  bool built = false;                     // built at least once (kinematic below is the last build's)
  bool shapesMoved = false;               // a carried shape moved since the last sync pass
  btTransform inversePose = btTransform::getIdentity();  // of its transform, for the sync pass below
  unsigned inverseStamp = 0;
  std::vector<ColliderRecord*> attached;  // every collider moving with this body
  std::vector<JointRecord*> joints;
  btTransform offset = btTransform::getIdentity();  // Bullet frame in the rigidbody transform's frame
  btTransform offsetInverse = btTransform::getIdentity();
  Transform* transform = nullptr;
  unsigned version = 0;
  bool inWorld = false;
  bool kinematic = false;
  bool dirty = false;
  bool wasActive = false;
  // Rigidbody calls (forces, velocities, moves, sleep) wait for the next step in its input list.
  bool hasInput = false;
  // A dynamic body is in the scene's list of dynamic bodies.
  bool listedDynamic = false;
  // A kinematic body that did not move in a step rests in Bullet (no velocity, box or island
  // work) until it moves again; one that is not resting is in the list of awake kinematic bodies.
  int movedStep = 0;  // the last step that sees it moved
  bool still = false;
  bool listedAwake = false;
  btVector3 preVelocity{0, 0, 0};  // velocities before the last step
  btVector3 preAngular{0, 0, 0};
};

struct JointRecord {
  CharacterJoint* joint = nullptr;
  size_t slot = 0;  // index in the scene's list
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  bool dirty = false;
  bool unbound = false;  // in the scene's list of joints missing a body
};

// The records on one watched transform: its colliders and its rigidbody.
struct TransformEntry {
  std::vector<ColliderRecord*> colliders;
  BodyRecord* body = nullptr;
  bool empty() const { return colliders.empty() && !body; }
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
  if (b->shapes.size() == 1) {
    fn(b->shapes[0], w);
  } else {
    for (ColliderRecord* r : b->shapes) fn(r, w * r->local);
  }
}

// The layer of the collider's object now.
int LayerOf(const ColliderRecord* r);

// The Bullet world transform of a collider's shape (its own object's, or its body's with the
// shape's place in it).
inline btTransform ShapeWorldInBullet(const ColliderRecord& r) {
  if (r.object) return r.object->getWorldTransform();
  const btTransform& w = r.carrier->body->getWorldTransform();
  return r.carrier->shapes.size() == 1 ? w : w * r.local;
}

}  // namespace sl
