/*
 * Recomputes the framing angle from the target's current bounds every LateUpdate and eases the
 * camera towards it, so movement of either one is followed. velocity_ carries the easing from
 * frame to frame; it is cleared on enable and after an immediate fit, so the next easing starts
 * from rest.
 */
#include "game/weapon/FieldOfViewFitter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/weapon/TargetBounds.h"

namespace sl::game {

void FieldOfViewFitter::Reflect(TypeBuilder<FieldOfViewFitter>& t) {
  t.Field("target", &FieldOfViewFitter::target)
      .Field("fitTime", &FieldOfViewFitter::fitTime)
      .Field("zoomMultiplier", &FieldOfViewFitter::zoomMultiplier)
      .Field("minFieldOfView", &FieldOfViewFitter::minFieldOfView)
      .Field("maxFieldOfView", &FieldOfViewFitter::maxFieldOfView)
      .Method("SetTarget", &FieldOfViewFitter::SetTarget);
}

void FieldOfViewFitter::SetTarget(Transform* t) { target = t; }

void FieldOfViewFitter::OnEnable() { velocity_ = 0.0f; }

float FieldOfViewFitter::WantedFieldOfView() const {
  Transform* t = target.get();
  if (!t) return maxFieldOfView;
  Bounds b = TargetBounds::Of(t);
  float radius = b.extents.magnitude();
  float distance = Vector3::Distance(transform()->position(), b.center);
  // Inside the sphere the ratio below would exceed 1, for which asin has no result, so the widest
  // view is used.
  if (distance <= radius) return maxFieldOfView;
  // Radius 1 at distance 10 gives about 11.5 degrees, which the default multiplier doubles to
  // about 23 before clamping.
  float angle = 2.0f * std::asin(radius / distance) * Mathf::Rad2Deg;
  return Mathf::Clamp(angle * zoomMultiplier, minFieldOfView, maxFieldOfView);
}

void FieldOfViewFitter::LateUpdate() {
  auto* camera = gameObject()->GetComponent<Camera>();
  if (!camera || !target) return;
  float wanted = WantedFieldOfView();
  if (fitTime <= 0.0f) {
    camera->fieldOfView = wanted;
    velocity_ = 0.0f;
  } else if (Time::deltaTime > 0.0f) {
    camera->fieldOfView = Mathf::SmoothDamp(camera->fieldOfView, wanted, velocity_, fitTime, Time::deltaTime);
  }
}

}  // namespace sl::game
