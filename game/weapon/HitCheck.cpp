/*
 * Passes hits on a zone to the HealthManager it refers to, and drops them while that reference is
 * empty.
 */
#include "game/weapon/HitCheck.h"

#include "engine/core/GameObject.h"

namespace sl::game {

void HitCheck::Reflect(TypeBuilder<HitCheck>& t) {
  t.Field("healthManager", &HitCheck::healthManager)
      .Field("Ufo", &HitCheck::Ufo)
      .Field("Damage", &HitCheck::Damage)
      .Method("HitCallbackUfo", &HitCheck::HitCallbackUfo);
}

void HitCheck::HitCallback(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart) {
  if (HealthManager* h = healthManager.get()) h->TakeDamage(location, direction, damage, bodyPart, nullptr);
}

void HitCheck::HitCallbackUfo() {
  HealthManager* h = healthManager.get();
  if (!h) return;
  Vector3 p = transform()->position();
  // There is no collider or attacker to report here, so an override of TakeDamage must accept
  // nullptr for both.
  h->TakeDamage(p, p, Damage, nullptr, nullptr);
}

}  // namespace sl::game
