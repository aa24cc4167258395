#pragma once
// The Bullet side of the physics world: the simulation, the records that mirror the scene's
// colliders, rigidbodies and joints in it, their sync with the transforms that moved, and the
// step (input in, one Bullet step, dynamic bodies out). Internal to the physics room.
//
// Sync: the colliders' and bodies' transforms are watched (TransformWatch); a query or a step
// brings in only the ones that moved, or whose objects changed layer, since the last sync. Kinematic bodies move in Bullet when
// their transforms move; one that did not move in a step rests (no velocity, no box or island
// work) until it moves again or something new meets it.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/TransformWatch.h"
#include "engine/physics/PhysicsRecords.h"

namespace sl {

class PhysicsScene {
 public:
  // Decides whether two Bullet objects may form a pair (the contact rules).
  class PairRule {
   public:
    virtual ~PairRule() = default;
    virtual bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const = 0;
  };

  explicit PhysicsScene(const PairRule& rule);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // ---- records ----
  ColliderRecord* AddCollider(Collider* c);
  // Takes the collider out of the world and frees its record.
  void RemoveCollider(ColliderRecord* r);
  BodyRecord* AddBody(Rigidbody* rb);
  void RemoveBody(BodyRecord* b);
  JointRecord* AddJoint(CharacterJoint* j);
  void RemoveJoint(JointRecord* j);
  // Built again before the next query or step.
  void MarkDirty(ColliderRecord* r);
  void MarkDirty(BodyRecord* b);
  void MarkDirty(JointRecord* j);
  // Joints missing a body are built again (a body joined that may be theirs).
  void MarkUnboundJoints();
  // The body has input for the next step (a force, a velocity, a move, a sleep request).
  void MarkInput(BodyRecord* b);
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  // The colliders with a shape in the world on a layer [Limit: 0-31].
  const std::vector<ColliderRecord*>& onLayer(int layer) const { return byLayer_[static_cast<size_t>(layer)]; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

  // ---- sync ----
  // Builds what changed and brings in every transform moved since the last sync.
  void Sync();
  // The same, cheap when nothing changed: queries call it first.
  void SyncForQuery() {
    if (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty() || !watch_.empty() ||
        !layerWatch_.empty())
      Sync();
  }

  // ---- step ----
  void Step(float dt);

  // ---- settings ----
  // Re-adds a Bullet object so that its filter and pairs are worked out again.
  void ReAdd(ColliderRecord* r);
  void ReAdd(BodyRecord* b);
  void ReAddAll();
  void SetLayerMask(int layer, uint32_t mask);
  uint32_t layerMask(int layer) const { return layerMasks_[static_cast<size_t>(layer)]; }
  const Vector3& gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  // Drops cached pairs that the rules no longer allow.
  void RefilterPairs();

  // ---- Bullet ----
  btCollisionDispatcher& dispatcher() { return dispatcher_; }
  btDbvtBroadphase& broadphase() { return broadphase_; }
  btDiscreteDynamicsWorld& world() { return world_; }

 private:
  // Bullet asks this whether two broadphase proxies may form a pair.
  struct PairFilter : btOverlapFilterCallback {
    PhysicsScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // Records.
  // The registered rigidbody nearest above the collider (its own object first).
  static BodyRecord* FindBody(const Collider* c);
  // The registered rigidbody nearest above a transform (its own object left out).
  static BodyRecord* BodyAbove(const Transform* t);
  // The top of the unbroken chain of kinematic bodies above a kinematic body, or nullptr (also
  // when the body is jointed to a dynamic one).
  static BodyRecord* HostFor(const BodyRecord* b);
  // Rebuilds the registered bodies below b's transform (their riding may change with b).
  void MarkBodiesBelow(const BodyRecord* b);
  void LeaveHost(BodyRecord* b);
  void DropRiders(BodyRecord* b);
  void FilterOf(const ColliderRecord* r, int& group, int& mask) const;
  void FilterOf(const BodyRecord* b, int& group, int& mask) const;
  void BuildShape(ColliderRecord& r);
  void RemoveBodyFromWorld(BodyRecord* b);
  void DetachCollider(ColliderRecord* r);
  void AddOwnObject(ColliderRecord* r);
  void RebuildCollider(ColliderRecord* r);
  void RebuildBody(BodyRecord* b);
  void RebuildJoint(JointRecord* j);
  void ProcessDirty();
  void Watch(Transform* t, ColliderRecord* r, BodyRecord* b);
  void Unwatch(Transform* t, ColliderRecord* r, BodyRecord* b);
  void ListDynamic(BodyRecord* b, bool dynamic);
  void ListAwake(BodyRecord* b);
  void ListLayer(ColliderRecord* r, bool listed);

  // Sync.
  void SyncMoved();
  void SyncLayers();
  void SyncLayer(ColliderRecord* r);
  void SyncCollider(ColliderRecord* r);
  void SyncBody(BodyRecord* b);
  // A solid moved within its carrier's Bullet shape.
  void MoveShape(ColliderRecord* r);
  const btTransform& InversePose(BodyRecord* b);
  void RefitMovedCarriers();
  void UpdateAabb(btCollisionObject* o);
  int NextStep() const { return inStep_ ? stepIndex_ : stepIndex_ + 1; }
  void Moved(BodyRecord* b);
  void WakeStill(const btCollisionObject* o);
  void RestStillBodies();
  void KeepFixedTree();

  // Step.
  void PushBodies(float dt);
  void PushKinematic(BodyRecord* b);
  void PushDynamic(BodyRecord* b, float dt);
  void WriteBack();

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  PairFilter filter_;
  const PairRule& rule_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<JointRecord*> dirtyJoints_;
  std::vector<BodyRecord*> inputBodies_;    // with input for the next step
  std::vector<BodyRecord*> dynamicBodies_;  // dynamic and in the world
  std::vector<BodyRecord*> awakeKinematic_;  // kinematic, in the world and not resting
  std::vector<JointRecord*> unboundJoints_;  // missing one of their bodies
  std::vector<BodyRecord*> movedCarriers_;   // with a carried shape moved in this sync pass
  unsigned syncPass_ = 1;

  TransformWatch watch_{TransformChange::Pose};
  TransformWatch layerWatch_{TransformChange::Layer};
  std::unordered_map<Transform*, std::unique_ptr<TransformEntry>> entries_;
  std::vector<Transform*> moved_;  // scratch of SyncMoved

  std::array<std::vector<ColliderRecord*>, 32> byLayer_;
  std::array<uint32_t, 32> layerMasks_;  // layers each layer collides with
  Vector3 gravity_{0.0f, -9.81f, 0.0f};

  bool inStep_ = false;
  int stepIndex_ = 0;  // steps begun
  // The broadphase's fixed tree (resting objects) and when it was last rebuilt top down.
  int fixedLeaves_ = 0;
  int fixedChangedStep_ = 0;
  int fixedBuiltLeaves_ = -1;
};

}  // namespace sl
