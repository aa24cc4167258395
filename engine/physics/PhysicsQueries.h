#pragma once
// Queries of the physics world: rays walk the broadphase's trees nearest box first and test the
// exact shapes analytically; sphere casts use Bullet's sweep; overlaps test the shapes in the
// sphere's box. All answer from the scene as it is (the caller syncs first). Internal to the
// physics room.
#include <vector>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RaycastHit.h"

namespace sl {

class PhysicsQueries {
 public:
  // Rays longer than this are cut (precision of the broadphase) [Units: world].
  static constexpr float kMaxRayLength = 1.0e5f;

  explicit PhysicsQueries(PhysicsScene& scene) : scene_(scene) {}

  // The nearest hit within maxDistance, for a unit direction in engine space.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool triggers,
               RaycastHit* hit);
  // Every hit, nearest first (ties by creation order).
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool triggers,
                  std::vector<RaycastHit>& out);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                  bool triggers, RaycastHit* hit);
  // Colliders touching the sphere in creation order; with firstOnly, at most one.
  void OverlapSphere(const Vector3& centre, float radius, int layerMask, bool triggers, bool firstOnly,
                     std::vector<Collider*>& out);

 private:
  struct RayHitRec {
    ColliderRecord* rec = nullptr;
    float t = 0.0f;
    btVector3 normal{0, 0, 0};
  };
  struct RayQuery;
  struct WalkEntry {
    const btDbvtNode* node;
    float t;
  };

  void WalkRay(RayQuery& q);
  static void Fill(RaycastHit& hit, const RayHitRec& h, const btVector3& from, const btVector3& dir);

  PhysicsScene& scene_;
  std::vector<WalkEntry> walkSpill_;
};

}  // namespace sl
