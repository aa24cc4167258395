/*
 * Carries out one explosion in a fixed order: Gather sorts the colliders in range and sets props
 * off, Hit damages the characters, Push throws the bodies, and ShotHearing is told last. Gather
 * merges the many colliders of one character or body into a single entry, so ten zones of one
 * character still mean one hit. Explode changes none of the blast's own settings and reports
 * through Outcome.
 */
#include "game/weapon/Blast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/links/GameController.h"
#include "game/weapon/Explosive.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/ShotHearing.h"
#include "game/weapon/TargetScript.h"

namespace sl::game {

namespace {

bool EnemyTag(const GameObject* go) { return go && (go->CompareTag("Enemy") || go->CompareTag("UfoEnemy")); }

// False when either object is null, so a blast without a source leaves no collider out.
bool Within(const GameObject* go, const GameObject* root) {
  return go && root && (go == root || go->transform()->IsChildOf(root->transform()));
}

Vector3 Middle(const Collider* c) { return c->bounds().center; }

}  // namespace

// A character caught: its health and its zone nearest the centre.
struct Blast::Victim {
  ObjectRef<HealthManager> health;
  ObjectRef<Collider> nearest;
  float distance = Mathf::Infinity;
};

// A body in range, and whether an enemy's or a barrel's collider moves with it.
struct Blast::Body {
  ObjectRef<Rigidbody> body;
  bool enemy = false;
  bool barrel = false;
};

// A collider without an enemy tag can still count: its HitCheck leads to the health object, whose
// tag is tested as well.
bool Blast::IsEnemy(const Collider* c) {
  if (!c) return false;
  if (EnemyTag(c->gameObject())) return true;
  HitCheck* zone = c->GetComponent<HitCheck>();
  HealthManager* health = zone ? zone->healthManager.get() : nullptr;
  return health && EnemyTag(health->gameObject());
}

Blast::Outcome Blast::Explode() const {
  Outcome out;
  std::vector<Victim> victims;
  std::vector<Body> bodies;
  bool anyOther = Gather(victims, bodies);
  // Hits first: a character killed here becomes a free ragdoll, which the push then throws.
  for (const Victim& v : victims) {
    // The handle is weak, so an earlier hit may have removed this character; it is then neither
    // hit nor listed in the outcome.
    if (!v.health) continue;
    out.hit.push_back(v.health);
    Hit(v);
  }
  for (const Body& b : bodies)
    if (Push(b)) ++out.bodiesPushed;
  if (anyOther)
    if (ShotHearing* hearing = GameController::Get<ShotHearing>()) {
      hearing->BlastNearby(centre);
      out.alerted = true;
    }
  return out;
}

Blast Blast::OfProp(const Vector3& centre, float radius, float force, float damage, GameObject* source) {
  Blast b;
  b.centre = centre;
  b.radius = radius;
  b.damage = damage;
  // A force of 8 gives barrels 400 and enemies 80. bodyForce stays 0, so bodies that are neither
  // get no push.
  b.barrelForce = force * kPropBarrelPush;
  b.enemyForce = force * kPropEnemyPush;
  b.source = source;
  return b;
}

bool Blast::Gather(std::vector<Victim>& victims, std::vector<Body>& bodies) const {
  bool anyOther = false;
  const GameObject* self = source.get();
  // Weak handles: setting a prop off or a tank may run code that removes colliders.
  std::vector<ObjectRef<Collider>> found;
  for (Collider* c : Physics::OverlapSphere(centre, radius)) found.emplace_back(c);
  for (const ObjectRef<Collider>& ref : found) {
    Collider* c = ref.get();
    if (!c || Within(c->gameObject(), self)) continue;
    bool enemy = IsEnemy(c);
    if (Rigidbody* rb = c->attachedRigidbody()) {
      auto same = std::find_if(bodies.begin(), bodies.end(), [rb](const Body& b) { return b.body.get() == rb; });
      if (same == bodies.end()) same = bodies.insert(bodies.end(), Body{rb, false, false});
      // The flags only ever turn on, so one enemy or barrel collider marks the whole body, in
      // whatever order its colliders are found.
      same->enemy = same->enemy || enemy;
      same->barrel = same->barrel || c->CompareTag("ExplosiveBarrel");
    }
    if (!enemy) {
      // Plain scenery counts here as much as a prop, so a blast that merely overlaps the ground is
      // already heard.
      anyOther = true;
      SetOff(c);
      continue;
    }
    HitCheck* zone = c->GetComponent<HitCheck>();
    HealthManager* health = zone ? zone->healthManager.get() : nullptr;
    if (!health) continue;  // an enemy collider without a hit zone takes no damage
    auto v = std::find_if(victims.begin(), victims.end(), [health](const Victim& x) { return x.health.get() == health; });
    if (v == victims.end()) v = victims.insert(victims.end(), Victim{health, nullptr, Mathf::Infinity});
    float d = Vector3::Distance(c->ClosestPoint(centre), centre);
    // The distance starts at infinity, so the first zone is taken; after that only a strictly
    // nearer one replaces it, and on a tie the earlier stays.
    if (d < v->distance) {
      v->nearest = c;
      v->distance = d;
    }
  }
  return anyOther;
}

void Blast::Hit(const Victim& v) const {
  HealthManager* health = v.health.get();
  Collider* zone = v.nearest.get();
  // The zone may have been removed since Gather; the position of the health object then stands in
  // for the point of impact.
  Vector3 at = zone ? zone->ClosestPoint(centre) : health->transform()->position();
  Vector3 way = (zone ? Middle(zone) : at) - centre;
  // A zone centred exactly on the blast gives a zero vector with no direction, so the hit goes
  // straight up.
  Vector3 direction = way.sqrMagnitude() > 0.0f ? way.normalized() : Vector3::up;
  health->TakeDamage(at, direction, damage, nullptr, nullptr);
}

// The force falls off in a straight line from full at the centre to nothing at the radius. With
// force 1000, radius 10, distance 5, a step of 0.02 and mass 50 the change is 1000 * 0.5 * 0.02 /
// 50 = 0.2. Distance is taken to the centre of mass, so a body that only reaches into the sphere
// with an outer collider may get no push.
Vector3 Blast::PushOf(const Rigidbody* body, float force, float upwards) const {
  if (force <= 0.0f || body->mass() <= 0.0f) return Vector3::zero;
  Vector3 com = body->worldCenterOfMass();
  float distance = Vector3::Distance(com, centre);
  if (distance >= radius) return Vector3::zero;
  // Lowering the origin tilts the push upwards; the falloff above still uses the true centre.
  Vector3 dir = (com - (centre - Vector3::up * upwards)).normalized();
  if (dir.sqrMagnitude() == 0.0f) dir = Vector3::up;
  // A force held over one physics step.
  return dir * (force * (1.0f - distance / radius) * Time::fixedDeltaTime / body->mass());
}

bool Blast::Push(const Body& b) const {
  Rigidbody* rb = b.body.get();
  if (!rb || rb->isKinematic()) return false;
  Vector3 dv = PushOf(rb, bodyForce, bodyUpwards);
  if (b.enemy) dv += PushOf(rb, enemyForce, 0.0f);
  if (b.barrel) dv += PushOf(rb, barrelForce, 0.0f);
  if (dv.sqrMagnitude() == 0.0f) return false;
  // dv is a velocity change while LimitedImpulse takes an impulse and divides by the mass, so the
  // mass is multiplied in here.
  LimitedImpulse(rb, dv * rb->mass());
  return true;
}

void Blast::LimitedImpulse(Rigidbody* body, const Vector3& impulse) {
  if (!body || body->isKinematic() || body->mass() <= 0.0f) return;
  Vector3 now = body->velocity();
  Vector3 after = now + impulse / body->mass();
  // The cap applies to the resulting speed, not to the push. A body at rest pushed to 16 leaves at
  // 12; one already moving at 20 may be turned but leaves no faster than 20.
  float limit = std::max(kMaxPushSpeed, now.magnitude());
  if (after.magnitude() > limit) after = after.normalized() * limit;
  body->AddForce(after - now, ForceMode::VelocityChange);
}

void Blast::SetOff(Collider* c) const {
  GameObject* go = c->gameObject();
  // The tag may sit on a part of a larger prop, so Explosive is looked for in the parents too.
  if (go->CompareTag("ExplosiveBarrel") || (setsOffCars && go->CompareTag("CarBeng"))) {
    if (Explosive* prop = go->GetComponentInParent<Explosive>()) prop->SetOff();
  } else if (go->CompareTag("Target")) {
    if (TargetScript* t = go->GetComponent<TargetScript>(); t && !t->isHit) {
      t->PlayClip("target_down");
      t->isHit = true;
    }
  } else if (go->CompareTag("GasTank")) {
    if (GasTankScript* tank = go->GetComponent<GasTankScript>(); tank && !(setsOffFreshTanksOnly && tank->isHit)) {
      tank->isHit = true;
      // Only ever shortens the fuse: 3 s left becomes 0.05 s, while 0.02 s left stays.
      tank->explosionTimer = std::min(tank->explosionTimer, kGasTankFuse);
    }
  }
}

bool Blast::GroundBelow(const Vector3& from, float length, const GameObject* self, RaycastHit& hit) {
  // The ray is longer by the same lift, so it still ends exactly `length` below `from`.
  for (const RaycastHit& h :
       Physics::RaycastAll(from + Vector3::up * kRayLift, Vector3::down, length + kRayLift,
                           Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    if (!h.collider || Within(h.collider->gameObject(), self)) continue;
    hit = h;
    return true;
  }
  return false;
}

}  // namespace sl::game
