/*
 * Acts once, in Start: it finds a CameraShake, measures from its camera to this object and passes
 * the resulting size to Jolt(), which ignores zero.
 */
#include "game/weapon/ExplosionShake.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/weapon/CameraShake.h"

namespace sl::game {

void ExplosionShake::Reflect(TypeBuilder<ExplosionShake>& t) {
  t.Field("amount", &ExplosionShake::amount)
      .Field("seconds", &ExplosionShake::seconds)
      .Field("nearRadius", &ExplosionShake::nearRadius)
      .Field("farRadius", &ExplosionShake::farRadius);
}

float ExplosionShake::AmountAt(float distance) const {
  if (distance <= nearRadius) return amount;
  // Equal or reversed radii give a hard edge at nearRadius and keep the division below from
  // meeting zero.
  if (farRadius <= nearRadius) return 0.0f;
  // With the defaults, distance 84 gives 76 / 152 = 0.5, so a size of 0.25.
  return amount * Mathf::Clamp01((farRadius - distance) / (farRadius - nearRadius));
}

void ExplosionShake::Start() {
  CameraShake* shake = FindObjectOfType<CameraShake>();
  Transform* cam = shake ? shake->camTransform.get() : nullptr;
  if (!cam) return;
  shake->Jolt(AmountAt(Vector3::Distance(cam->position(), transform()->position())), seconds);
}

}  // namespace sl::game
