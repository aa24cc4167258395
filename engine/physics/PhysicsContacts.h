#pragma once
// Contacts of the physics world: which Bullet objects may touch (layers are Bullet's filter; this
// adds the per-pair ignores and the rule that one side needs a rigidbody), the touching pairs
// after each step compared with the last step's, and the trigger and collision callbacks they
// turn into. Internal to the physics room.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"

namespace sl {

class PhysicsContacts final : public PhysicsScene::PairRule {
 public:
  PhysicsContacts() = default;
  ~PhysicsContacts() override;
  PhysicsContacts(const PhysicsContacts&) = delete;
  PhysicsContacts& operator=(const PhysicsContacts&) = delete;
  // The scene is bound after it is made (it takes this as its rule). The bound contacts also
  // decide, shape by shape, within Bullet objects that carry several colliders.
  void Bind(PhysicsScene& scene);

  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const override;

  // Compares the touching pairs with the last step's and calls OnTriggerEnter / Stay / Exit and
  // OnCollisionEnter, in the order of the colliders' creation. Handlers may destroy anything.
  void Dispatch();
  // Forgets the pairs of a collider leaving the world.
  void Forget(const ColliderRecord* r);

  void Ignore(int orderA, int orderB, bool ignore, ColliderRecord* a, ColliderRecord* b);
  bool Ignored(int orderA, int orderB) const;
  // Whether two shapes (their colliders) may touch; Bullet asks for each shape of a compound.
  static bool ShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);
  // Drops the ignores of a collider that is destroyed.
  void ForgetIgnores(int order);

 private:
  struct Pair {
    uint64_t key = 0;
    ColliderRecord* a = nullptr;  // lower creation order
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool entered = false;                // new in the last step
    std::vector<ContactPoint> contacts;  // as seen by a (normals towards a)
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    ObjectRef<Collider> a, b;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // b's minus a's
  };
  // One side of a Bullet pair.
  struct Side {
    BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    ColliderRecord* single = nullptr;
    BodyRecord* self = nullptr;
  };

  static Side SideOf(const btCollisionObject* o);
  bool IgnoredSides(const Side& a, const Side& b) const;
  static ColliderRecord* Resolve(const btCollisionObject* o, int index, const btVector3& point);
  void CollectPairs(std::vector<Pair>& out);
  static Event MakeEvent(EventKind k, const Pair& p);
  static Event MakeEnter(const Pair& p);
  // Gives back the pre-contact velocities of a pair that met in the last step.
  void UndoContact(ColliderRecord* x, ColliderRecord* y);

  PhysicsScene* scene_ = nullptr;
  std::unordered_set<uint64_t> ignored_;  // collider pairs by instance id
  std::vector<Pair> pairs_;               // touching pairs after the last step, by key
};

// The key of a pair of colliders by their creation orders, the same either way round.
uint64_t PairKey(int a, int b);

}  // namespace sl
