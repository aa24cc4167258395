/*
 * Runs one bullet's flight from being enabled to being switched off, which is how it returns to
 * its pool. Update ends flights that last too long, and OnCollisionEnter picks effect and reaction
 * by the tag of what was struck. The player and other bullets are dealt with first, because
 * meeting them must not end the flight.
 */
#include "game/weapon/BulletScript.h"

#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapon/Explosive.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/TargetScript.h"

namespace sl::game {

void BulletScript::Reflect(TypeBuilder<BulletScript>& t) {
  t.Field("bloodImpactPrefabs", &BulletScript::bloodImpactPrefabs)
      .Field("metalImpactPrefabs", &BulletScript::metalImpactPrefabs)
      .Field("dirtImpactPrefabs", &BulletScript::dirtImpactPrefabs)
      .Field("concreteImpactPrefabs", &BulletScript::concreteImpactPrefabs)
      .Field("lifeTime", &BulletScript::lifeTime);
}

// A pooled bullet is enabled anew for each shot, so the lifetime counts from the current launch.
void BulletScript::OnEnable() { launchedAt_ = Time::time; }

void BulletScript::Update() {
  // Measured in scaled time, so slow motion lengthens it: 3 s at a time scale of 0.1 last 30 real
  // seconds.
  if (lifeTime > 0.0f && Time::time - launchedAt_ >= lifeTime) gameObject()->SetActive(false);
}

void BulletScript::OnCollisionEnter(const Collision& collision) {
  Collider* struckCollider = collision.collider;
  // Tags are read from the object that owns the rigidbody, so a child collider counts as the whole
  // body. The struck collider is kept apart because the hit zone sits on it.
  GameObject* struck = collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
  if (!struck || !struckCollider) return;

  if (struck->CompareTag("Player")) {
    Debug::LogWarning("Collides with player");
    // Has the physics skip this pair from now on; returning before the bullet is switched off lets
    // it fly on.
    if (Collider* own = GetComponent<Collider>()) Physics::IgnoreCollision(struckCollider, own);
    return;
  }
  // Bullets pass through one another: two in flight meet only by accident of their sweeps.
  if (struck->GetComponent<BulletScript>()) {
    if (Collider* own = GetComponent<Collider>()) Physics::IgnoreCollision(struckCollider, own);
    return;
  }
  // Deactivating does not destroy the object or stop this call, so the position and components
  // used below remain available.
  gameObject()->SetActive(false);

  // Only zones marked Ufo react. This test stands apart from the effects below, which have no
  // entry for this tag, so such a hit leaves no impact effect.
  if (struck->CompareTag("UfoEnemy"))
    if (HitCheck* zone = struckCollider->GetComponent<HitCheck>(); zone && zone->Ufo) zone->HitCallbackUfo();

  if (struck->CompareTag("Enemy")) SpawnImpact(bloodImpactPrefabs, collision);
  else if (struck->CompareTag("Metal")) SpawnImpact(metalImpactPrefabs, collision);
  else if (struck->CompareTag("Dirt")) SpawnImpact(dirtImpactPrefabs, collision);
  else if (struck->CompareTag("Concrete")) SpawnImpact(concreteImpactPrefabs, collision);

  if (struck->CompareTag("Target")) {
    if (TargetScript* t = struck->GetComponent<TargetScript>()) t->isHit = true;
  } else if (struck->CompareTag("GasTank")) {
    // Only marks the tank as hit; unlike Blast::SetOff it leaves the fuse as it is.
    if (GasTankScript* g = struck->GetComponent<GasTankScript>()) g->isHit = true;
  } else if (struck->CompareTag("ExplosiveBarrel") || struck->CompareTag("CarBeng")) {
    // A car's loose parts carry its tag; the car above them goes off.
    if (Explosive* e = struck->GetComponentInParent<Explosive>()) e->SetOff();
  }
}

void BulletScript::SpawnImpact(const std::vector<std::shared_ptr<Template>>& list, const Collision& collision) {
  if (list.empty()) return;
  // The upper bound is exclusive, so a list of 3 gives index 0, 1 or 2. The entry picked may be
  // empty, and then no effect appears.
  const auto& pick = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
  if (!pick) return;
  // Without a contact point the effect faces back along the bullet's own forward direction.
  Vector3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : -transform()->forward();
  pick->Instantiate(transform()->position(), Quaternion::LookRotation(normal));
}

}  // namespace sl::game
