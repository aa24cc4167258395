/*
 * Unpacks a hit record into a call of the virtual TakeDamage, so hits sent by message and hits
 * passed directly reach the same override.
 */
#include "game/weapon/HealthManager.h"

#include "engine/core/GameObject.h"

namespace sl::game {

HealthManager::DamageInfo::DamageInfo(const Vector3& location_, const Vector3& direction_, float damage_,
                                      Collider* bodyPart_, GameObject* origin_)
    : location(location_), direction(direction_), damage(damage_), bodyPart(bodyPart_), origin(origin_) {}

void HealthManager::Reflect(TypeBuilder<HealthManager>& t) {
  t.Field("Run", &HealthManager::Run)
      .Field("RunUfo", &HealthManager::RunUfo)
      .Field("Qorxmaq", &HealthManager::Qorxmaq)
      .Field("dead", &HealthManager::dead)
      .Method("HitCallback", &HealthManager::HitCallback);
}

void HealthManager::TakeDamage(const Vector3&, const Vector3&, float, Collider*, GameObject*) {}

// A null record is ignored. The collider and origin are read from references and may arrive as
// nullptr, so overrides must test both.
void HealthManager::HitCallback(DamageInfo* d) {
  if (!d) return;
  TakeDamage(d->location, d->direction, d->damage, d->bodyPart.get(), d->origin.get());
}

}  // namespace sl::game
