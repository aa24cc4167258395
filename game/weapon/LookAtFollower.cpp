/*
 * Aims at the centre of the target's bounds late in each frame, either at once or by a share of
 * the remaining turn.
 */
#include "game/weapon/LookAtFollower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/weapon/TargetBounds.h"

namespace sl::game {

void LookAtFollower::Reflect(TypeBuilder<LookAtFollower>& t) {
  t.Field("target", &LookAtFollower::target)
      .Field("damping", &LookAtFollower::damping)
      .Method("SetTarget", &LookAtFollower::SetTarget);
}

void LookAtFollower::SetTarget(Transform* t) { target = t; }

void LookAtFollower::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Vector3 to = TargetBounds::Of(t).center - transform()->position();
  // A centre within 0.0001 units of the camera gives no usable direction, so the rotation is kept.
  if (to.sqrMagnitude() < 1e-8f) return;
  Quaternion wanted = Quaternion::LookRotation(to);
  if (damping <= 0.0f) {
    transform()->SetRotation(wanted);
    return;
  }
  // The exponential keeps the turn independent of frame rate: damping 4 over 0.1 s covers 1 -
  // e^-0.4, about 33% of the remaining angle, as do two frames of 0.05 s.
  float step = 1.0f - std::exp(-damping * Time::deltaTime);
  transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), wanted, step));
}

}  // namespace sl::game
