#pragma once
// One explosion's reach over the colliders around its centre. Each character caught takes one
// hit, where the blast meets its nearest hit zone and from the centre outwards, with no body
// part: a blast is never a head shot, and the receiver adds no death push of its own. Then the
// bodies there are pushed, each once, with the forces the explosion gives its kind, and no push
// makes a body faster than the physics solver takes. Explosive props, gas tanks and practice
// targets in range are set off, and when anything other than an enemy is in range the enemies'
// alert manager (ShotHearing) hears the explosion where it goes off. Barrels, cars, gas tanks and the grenade each fill one in
// and call Explode.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace sl {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace sl

namespace sl::game {

class HealthManager;

class Blast {
 public:
  // The fastest a push may leave a body [Units: world per second]: faster bodies tunnel through
  // the ground and tear ragdoll joints apart.
  static constexpr float kMaxPushSpeed = 12.0f;
  // What is left of a gas tank's fuse once a blast reaches it [Units: s].
  static constexpr float kGasTankFuse = 0.05f;
  // [Units: world]
  static constexpr float kRayLift = 0.1f;
  // A prop's blast: forces on barrels and on enemies, times the prop's explosion force.
  static constexpr float kPropBarrelPush = 50.0f;
  static constexpr float kPropEnemyPush = 10.0f;

  Vector3 centre;
  float radius = 0.0f;        // [Units: world, > 0]
  float damage = 0.0f;        // the hit each character caught takes
  float bodyForce = 0.0f;     // explosion force on every body in range (as a force over one step)
  float bodyUpwards = 0.0f;   // how far below the centre bodyForce seems to come from [Units: world]
  float enemyForce = 0.0f;    // a further force on the bodies of enemies
  float barrelForce = 0.0f;   // a further force on the bodies of explosive barrels
  bool setsOffCars = false;   // cars in range are set off too (barrels are always)
  bool setsOffFreshTanksOnly = false;  // only gas tanks not yet hit are set off (a tank's own burst)
  ObjectRef<GameObject> source;  // the exploding object: its own colliders are left alone

  // What one explosion reached.
  struct Outcome {
    std::vector<ObjectRef<HealthManager>> hit;  // each character hit, in the order found
    int bodiesPushed = 0;
    bool alerted = false;
  };

  Outcome Explode() const;

  // The blast of an explosive barrel or car of this force: it throws barrels (force x 50) and
  // enemies (force x 10) and hits each enemy with `damage`.
  static Blast OfProp(const Vector3& centre, float radius, float force, float damage, GameObject* source);

  // The nearest solid surface straight below `from` within `length`, leaving out the colliders
  // of `self` and its children and triggers. The ray starts kRayLift above `from`, so that a
  // point resting on the ground finds it. False when there is none.
  static bool GroundBelow(const Vector3& from, float length, const GameObject* self, RaycastHit& hit);
  // Applies an impulse to a dynamic body, shortened so that it leaves the body no faster than
  // kMaxPushSpeed (or than it already goes). Kinematic bodies are left alone.
  static void LimitedImpulse(Rigidbody* body, const Vector3& impulse);
  // A collider or its character's health object is tagged "Enemy" or "UfoEnemy".
  static bool IsEnemy(const Collider* c);

 private:
  struct Victim;
  struct Body;
  // Sorts what is in range into characters, bodies and props; true when anything else is there.
  bool Gather(std::vector<Victim>& victims, std::vector<Body>& bodies) const;
  void Hit(const Victim& victim) const;
  bool Push(const Body& body) const;
  // The velocity change one explosion force gives a body [Units: world per second].
  Vector3 PushOf(const Rigidbody* body, float force, float upwards) const;
  void SetOff(Collider* c) const;
};

}  // namespace sl::game
