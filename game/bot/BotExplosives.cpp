/*
 * Weighs barrels, groups and throws using the caller's enemy list and scene objects looked up
 * afresh on each call, and keeps nothing in between. The barrel and group searches both keep the
 * best candidate so far and drop any with a friend too near. SetsOffNearFriend applies the same
 * friend test to whatever a shot would strike, and ThrowPitch is plain ballistics that needs no
 * scene at all. The barrel, the middle and the pitch are written only for an accepted candidate,
 * so they mean something only when the result is true.
 */
#include "game/bot/BotExplosives.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AlertManagement.h"
#include "game/ai/CarBeng.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/ai/StateController.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/GrenadeScript.h"
#include "game/weapon/HealthManager.h"

namespace sl::game {

namespace {

bool EnemyTag(const GameObject* go) { return go->CompareTag("Enemy") || go->CompareTag("UfoEnemy"); }

// Enemies of the list standing within `radius` of `point`.
int StandingWithin(const std::vector<BotTarget>& enemies, const Vector3& point, float radius) {
  int n = 0;
  for (const BotTarget& t : enemies)
    if (!BotEyes::Down(t) && Vector3::Distance(t.position, point) < radius) ++n;
  return n;
}

// Crouched behind cover, or with no clear line to its chest from the player.
bool InCover(const BotTarget& t, const Vector3& from) {
  Component* owner = t.owner.get();
  // Crouching alone is enough. If the owner is gone or has no controller, the line to the chest
  // decides, and a target without a chest collider does not count as in cover.
  if (StateController* c = owner ? owner->GetComponent<StateController>() : nullptr; c && c->Crouching()) return true;
  const Collider* chest = t.chest.get();
  return chest && !BotEyes::ClearLine(from, BotEyes::ZonePoint(chest), t);
}

}  // namespace

bool BotExplosives::SetsOffNearFriend(const Collider* struck) {
  if (!struck) return false;
  // The struck object is the one with the body (a car's parts hang from the car's own).
  const GameObject* go = struck->attachedRigidbody() ? struck->attachedRigidbody()->gameObject() : struck->gameObject();
  float blast = 0.0f;
  // The script may sit above either the struck part or its body, so both are searched, and the
  // largest radius found counts.
  for (const GameObject* o : {static_cast<const GameObject*>(struck->gameObject()), go}) {
    if (auto* barrel = o->GetComponentInParent<ExplosiveBarrelScript>()) blast = std::max(blast, barrel->explosionRadius);
    if (auto* car = o->GetComponentInParent<CarBeng>()) blast = std::max(blast, car->explosionRadius);
    if (auto* tank = o->GetComponentInParent<GasTankScript>()) blast = std::max(blast, tank->radius);
  }
  // Zero means no explosive was found. A radius of 8 refuses the shot for a friend within 14.
  return blast > 0.0f && FriendNear(struck->bounds().center, blast + kFriendRoom);
}

bool BotExplosives::FriendNear(const Vector3& point, float radius) {
  // Civilians and police bleed like enemies and carry their tag, but are friends all the same.
  if (BotEyes::ProtectedNear(point, radius)) return true;
  for (HealthManager* h : FindObjectsOfType<HealthManager>()) {
    GameObject* go = h->gameObject();
    // Anything else alive with health counts as a friend, so a character with an unexpected tag
    // holds the shot back.
    if (h->dead || EnemyTag(go) || go->CompareTag("Player")) continue;
    if (Vector3::Distance(go->transform()->position(), point) < radius) return true;
  }
  return false;
}

bool BotExplosives::BarrelWorthAShot(const std::vector<BotTarget>& enemies, const Vector3& from, float range,
                                     BotTarget& barrel) {
  // Starting at 1, one below the minimum of 2, lets a single test demand two victims at first and
  // strictly more than the best barrel afterwards.
  int best = kBarrelVictims - 1;
  // How far off the soldiers hear a blast.
  AlertManagement* alerts = FindObjectOfType<AlertManagement>();
  // Without an alert manager the hearing count is zero, so the test on woken soldiers rejects
  // nothing.
  const float hearing = alerts ? alerts->blastRadius : 0.0f;
  for (ExplosiveBarrelScript* b : FindObjectsOfType<ExplosiveBarrelScript>()) {
    if (b->explode) continue;
    auto* shape = b->GetComponent<Collider>();
    if (!shape) continue;
    Vector3 at = b->transform()->position();
    // A radius of 10 counts enemies within 8, which leaves them room to move before the shot
    // lands. A radius of 2 or less catches nobody.
    int caught = StandingWithin(enemies, at, b->explosionRadius - kBlastMargin);
    // Those who hear the blast but stand outside it. With 7 in earshot, 3 of them inside the
    // radius and 2 caught, 4 are woken and the barrel is left alone.
    int woken = StandingWithin(enemies, at, hearing) - StandingWithin(enemies, at, b->explosionRadius);
    if (caught <= best || woken > caught || Vector3::Distance(from, at) > range || FriendNear(at, b->explosionRadius))
      continue;
    BotTarget t;
    t.owner = b;
    t.chest = shape;
    t.position = at;
    t.barrel = true;
    if (!BotEyes::ClearLine(from, BotEyes::ZonePoint(shape), t)) continue;
    best = caught;
    barrel = t;
  }
  return best >= kBarrelVictims;
}

bool BotExplosives::GroupInCover(const std::vector<BotTarget>& enemies, const Vector3& from, int least, float reach,
                                 Vector3& middle, int& count) {
  count = 0;
  // Each standing enemy is tried as a centre, and distances are taken from it rather than from the
  // middle, which is not known yet. The centre itself is counted only if it is in cover.
  for (const BotTarget& seed : enemies) {
    if (BotEyes::Down(seed)) continue;
    // The soldiers in cover around this one, and their middle.
    Vector3 sum;
    int n = 0;
    for (const BotTarget& t : enemies)
      if (!BotEyes::Down(t) && Vector3::Distance(t.position, seed.position) < kGroupRadius && InCover(t, from)) {
        sum += t.position;
        ++n;
      }
    // Since count starts at 0, this also drops empty groups before the division below, whatever
    // the value of least.
    if (n < least || n <= count) continue;
    Vector3 m = sum / static_cast<float>(n);
    Vector3 flat = m - from;
    // Reach is measured along the ground, so a difference in height does not count against it.
    flat.y = 0.0f;
    if (flat.magnitude() > reach || FriendNear(m, GrenadeScript::kDefaultRadius + kFriendRoom)) continue;
    middle = m;
    count = n;
  }
  return count >= least && count > 0;
}

bool BotExplosives::ThrowPitch(const Vector3& from, const Vector3& to, float speed, float gravity,
                               float& pitchDegrees) {
  const float g = gravity;
  Vector3 flat = to - from;
  const float rise = flat.y;
  flat.y = 0.0f;
  const float d = flat.magnitude();
  // A target straight above or below would make the division by g * d fail, so it is refused.
  if (d < 1e-3f || speed <= 0.0f || g <= 0.0f) return false;
  const float v2 = speed * speed;
  // A negative value means the speed cannot reach the point. At speed 40 and gravity 10 on level
  // ground, a distance of 100 gives 2560000 - 1000000 = 1560000, while anything beyond 160 goes
  // negative.
  const float root = v2 * v2 - g * (g * d * d + 2.0f * rise * v2);
  if (root < 0.0f) return false;
  // Subtracting the root picks the flatter arc; adding it would give the lob. The same example
  // gives atan(351 / 1000), about 19 degrees.
  pitchDegrees = Mathf::Rad2Deg * std::atan((v2 - std::sqrt(root)) / (g * d));
  return true;
}

}  // namespace sl::game
