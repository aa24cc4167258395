/*
 * Answers a bot's questions about the live scene. The queries keep nothing between calls: they
 * search the loaded objects or cast a ray anew. Targets builds the records that Down, BelongsTo
 * and ClearLine later take back, so a record may outlive its owner and those methods check the
 * owner first. HealthOf ties a struck collider to a health component, and the dynamic type of that
 * component, more than its tag, tells a protected character from an enemy.
 */
#include "game/bot/BotEyes.h"

#include <cctype>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/UFOLine.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "game/weapon/TargetScript.h"

namespace sl::game {

namespace {

bool IsEnemyTag(const GameObject* go) { return go->CompareTag("Enemy") || go->CompareTag("UfoEnemy"); }

// Civilians and police carry the tag of everyone who bleeds, but are not to be shot.
bool Protected(const HealthManager* h) { return dynamic_cast<const CivilHealth*>(h) != nullptr; }

// The health a character's zones report to: not its boarding line nor a protected character's.
bool TargetHealth(const HealthManager* h) { return !Protected(h) && !dynamic_cast<const UFOLine*>(h); }

// The health component a collider's hits go to, if any.
HealthManager* HealthOf(const Collider* c) {
  if (!c) return nullptr;
  // A hit zone answers for its collider even when its healthManager is null; the parents are
  // searched only for colliders without a zone.
  if (auto* zone = c->GetComponent<HitCheck>()) return zone->healthManager.get();
  return c->GetComponentInParent<HealthManager>();
}

float Volume(const Collider* c) {
  Vector3 s = c->bounds().size();
  return s.x * s.y * s.z;
}

}  // namespace

SniperScriptLPFP* BotEyes::Rifle() {
  if (SniperScriptLPFP* live = FindObjectOfType<SniperScriptLPFP>()) return live;
  return FindObjectOfType<SniperScriptLPFP>(true);
}

Transform* BotEyes::ShotOrigin(SniperScriptLPFP* rifle) {
  if (!rifle) return nullptr;
  // The shooting component's own origin comes first, then the rifle's main camera. With neither
  // the result is null, so callers must check it.
  if (PlayerShooting* ps = rifle->playerShooting.get())
    if (Transform* o = ps->shotOrigin.get()) return o;
  Camera* cam = rifle->MainCamera.get();
  return cam ? cam->transform() : nullptr;
}

std::vector<BotTarget> BotEyes::Targets() {
  std::vector<BotTarget> out;
  for (HealthManager* h : FindObjectsOfType<HealthManager>()) {
    GameObject* go = h->gameObject();
    // A UFOLine is dropped as a target of its own here; its Run flag is read below into the record
    // of the health component on the same object.
    if (h->dead || !IsEnemyTag(go) || !TargetHealth(h)) continue;
    BotTarget t;
    t.owner = h;
    t.position = go->transform()->position();
    if (auto* line = go->GetComponent<UFOLine>()) t.fleeing = line->Run;
    float biggest = -1.0f;
    for (HitCheck* zone : go->GetComponentsInChildren<HitCheck>()) {
      // A child zone may report to another health component; its hits would not hurt this target.
      if (zone->healthManager.get() != h) continue;
      auto* c = zone->GetComponent<Collider>();
      if (!c || !c->enabled()) continue;
      // One Ufo zone is enough to mark the whole target.
      t.bulletOnly = t.bulletOnly || zone->Ufo;
      const std::string& n = zone->gameObject()->name();
      if (n == "Head") t.head = c;
      else if (n == "Chest") t.chest = c;
      else if (!t.chest.get() && n != "Head" && Volume(c) > biggest && n != "Chest") {
        biggest = Volume(c);
        t.chest = c;
      }
    }
    // The fallback takes one collider from the object or its children. If that is the head again,
    // chest stays empty and the target is listed with a head only.
    if (!t.chest.get()) {
      auto* c = go->GetComponentInChildren<Collider>();
      if (c && c != t.head.get()) t.chest = c;
    }
    if (t.head.get() || t.chest.get()) out.push_back(t);
  }
  // Plates count only when no enemy was listed. An enemy without a usable collider is not listed,
  // so it does not hold them back.
  if (!out.empty()) return out;
  for (TargetScript* plate : FindObjectsOfType<TargetScript>()) {
    if (plate->isHit || plate->dead) continue;
    auto* c = plate->GetComponentInChildren<Collider>();
    if (!c) continue;
    BotTarget t;
    t.owner = plate;
    t.chest = c;
    t.position = plate->transform()->position();
    t.practice = true;
    out.push_back(t);
  }
  return out;
}

bool BotEyes::Down(const BotTarget& t) {
  Component* c = t.owner.get();
  if (!c || !c->gameObject()->activeInHierarchy()) return true;
  // The flags choose an unchecked static_cast, so practice must go with a TargetScript owner,
  // barrel with an ExplosiveBarrelScript and neither with a HealthManager. A new kind of target
  // needs its own branch here.
  if (t.practice) {
    auto* plate = static_cast<TargetScript*>(c);
    return plate->isHit || plate->dead;
  }
  if (t.barrel) return static_cast<ExplosiveBarrelScript*>(c)->explode;
  return static_cast<HealthManager*>(c)->dead;
}

Vector3 BotEyes::ZonePoint(const Collider* zone) { return zone->bounds().center; }

bool BotEyes::InView(const Camera* camera, const Vector3& point) {
  if (!camera) return false;
  Vector3 v = camera->WorldToViewportPoint(point);
  // A point behind the camera can also project into 0 to 1, hence the depth test. The edges count
  // as inside, and nothing here tells whether something hides the point.
  return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

bool BotEyes::BelongsTo(const Collider* c, const BotTarget& t) {
  Component* owner = t.owner.get();
  if (!c || !owner) return false;
  if (HealthOf(c) == owner) return true;
  // Colliders that lead to no health component, or to another one, still belong to the target when
  // they hang below its owner.
  return c->transform()->IsChildOf(owner->transform());
}

bool BotEyes::ClearLine(const Vector3& from, const Vector3& point, const BotTarget& t) {
  Vector3 d = point - from;
  float len = d.magnitude();
  // Guards the division by len below.
  if (len < 1e-4f) return false;
  RaycastHit hit;
  int mask = PlayerShooting::instance ? PlayerShooting::instance->shotMask.value : Physics::DefaultRaycastLayers;
  // The ray runs one unit past the point, so 20 units away casts 21 and a surface just behind the
  // point still counts. Striking nothing is not a clear line.
  if (!Physics::Raycast(from, d / len, hit, len + 1.0f, mask)) return false;
  return BelongsTo(hit.collider, t);
}

bool BotEyes::FriendlyInLine(const Vector3& from, const Vector3& direction, float range) {
  RaycastHit hit;
  int mask = PlayerShooting::instance ? PlayerShooting::instance->shotMask.value : Physics::DefaultRaycastLayers;
  if (!Physics::Raycast(from, direction, hit, range, mask)) return false;
  HealthManager* h = HealthOf(hit.collider);
  // Only the first thing struck is judged: a wall, a plate or a dead body ends the test with
  // false, whoever stands behind it.
  if (!h || h->dead) return false;
  // A living character with neither an enemy tag nor the Player tag counts as friendly too, even
  // when it is no CivilHealth.
  return Protected(h) || (!IsEnemyTag(h->gameObject()) && !h->gameObject()->CompareTag("Player"));
}

bool BotEyes::ProtectedNearLine(const Vector3& from, const Vector3& direction, float length, float margin) {
  const Vector3 d = direction.normalized();
  for (CivilHealth* h : FindObjectsOfType<CivilHealth>()) {
    if (h->dead) continue;
    for (HitCheck* zone : h->GetComponentsInChildren<HitCheck>()) {
      auto* c = zone->GetComponent<Collider>();
      if (!c || !c->enabled()) continue;
      Bounds b = c->bounds();
      // The nearest point of the segment to the zone's centre; the clamp measures zones behind the
      // start or past the end from that end.
      float along = Mathf::Clamp(Vector3::Dot(b.center - from, d), 0.0f, length);
      Vector3 extent = b.extents;
      // The smallest half-size widens the margin. With half-sizes 0.2, 0.5, 0.2 and margin 0.35
      // the reach is 0.55, so a centre 0.5 beside the line blocks it and one 0.6 away does not.
      float reach = margin + std::min({extent.x, extent.y, extent.z});
      if (Vector3::Distance(from + d * along, b.center) <= reach) return true;
    }
  }
  return false;
}

bool BotEyes::ProtectedNear(const Vector3& point, float radius) {
  for (CivilHealth* h : FindObjectsOfType<CivilHealth>())
    if (!h->dead && Vector3::Distance(h->transform()->position(), point) <= radius) return true;
  return false;
}

Button* BotEyes::ButtonCalling(const std::string& method, const std::string& argument) {
  for (Button* b : FindObjectsOfType<Button>()) {
    if (!b->enabled() || !b->IsInteractable()) continue;
    for (const PersistentCall& call : b->onClick.persistentCalls) {
      if (call.method != method) continue;
      if (!argument.empty()) {
        // A call bound to another type of argument gives null here and is passed over, not
        // converted; the button's next call is still tried.
        const std::string* s = std::get_if<std::string>(&call.argument);
        if (!s || *s != argument) continue;
      }
      return b;
    }
  }
  return nullptr;
}

Button* BotEyes::ButtonCallingWith(const std::string& method, bool flag) {
  for (Button* b : FindObjectsOfType<Button>()) {
    if (!b->enabled() || !b->IsInteractable()) continue;
    for (const PersistentCall& call : b->onClick.persistentCalls) {
      const bool* v = std::get_if<bool>(&call.argument);
      if (call.method == method && v && *v == flag) return b;
    }
  }
  return nullptr;
}

int BotEyes::NumberIn(const std::string& text, int fallback) {
  size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '-') ++i;
  if (i == text.size()) return fallback;
  try {
    // Parsing stops at the first character that is no digit, so "1,500" gives 1. A dash without a
    // digit right after it, or a number too large for int, throws and ends in the fallback.
    return std::stoi(text.substr(i));
  } catch (...) {
    return fallback;
  }
}

}  // namespace sl::game
