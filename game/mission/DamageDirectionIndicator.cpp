/*
 * Keeps one marker per shooter id in a map. A hit points the marker at the shooter and sets its
 * alpha to 1; Update then lowers the alpha and places the marker again each frame until it is
 * hidden at 0. Hidden markers stay in the map, so a later hit reuses the object instead of copying
 * the template again. The angle is worked out from the view at each placing, so a fading marker
 * follows the player's turning.
 */
#include "game/mission/DamageDirectionIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sl::game {

void DamageDirectionIndicator::Reflect(TypeBuilder<DamageDirectionIndicator>& t) {
  t.Field("canvas", &DamageDirectionIndicator::canvas);
  t.Field("hurtPrefab", &DamageDirectionIndicator::hurtPrefab);
  t.Field("decayFactor", &DamageDirectionIndicator::decayFactor);
  t.Field("player", &DamageDirectionIndicator::player);
  t.Field("radius", &DamageDirectionIndicator::radius);
}

void DamageDirectionIndicator::Setup(Transform* c, std::shared_ptr<Template> prefab, float decay, Transform* view) {
  canvas = c;
  hurtPrefab = std::move(prefab);
  decayFactor = decay;
  player = view;
}

float DamageDirectionIndicator::ScreenAngle(const Transform& view, const Vector3& target) {
  Vector3 fwd = view.forward();
  Vector3 to = target - view.position();
  // Height is dropped, so a shooter on a roof gives the same angle as one on the ground below.
  fwd.y = 0.0f;
  to.y = 0.0f;
  if (fwd.magnitude() < 1e-5f || to.magnitude() < 1e-5f) return 0.0f;
  float a = Vector3::SignedAngle(fwd, to, Vector3::up);
  // Straight behind could come out as -180 or 180; folding it to 180 keeps the result in its
  // half-open range.
  return a <= -180.0f ? 180.0f : a;
}

void DamageDirectionIndicator::DrawHurtUI(Transform* shotOrigin, int hashId) {
  if (!shotOrigin || !canvas || !hurtPrefab) return;
  Marker& m = markers_[hashId];
  if (!m.object) {
    m.object = hurtPrefab->Instantiate(canvas.get());
    if (!m.object) {
      // The lookup above has already added an entry, so a failed copy takes it out again.
      markers_.erase(hashId);
      return;
    }
  }
  m.source = shotOrigin;
  m.lastPosition = shotOrigin->position();
  m.alpha = 1.0f;
  m.object->SetActive(true);
  Place(m);
}

void DamageDirectionIndicator::Place(Marker& m) {
  GameObject* go = m.object.get();
  if (!go) return;
  // Once the shooter is gone the last stored position stays in use, and the marker keeps its
  // direction while it fades.
  if (Transform* src = m.source.get()) m.lastPosition = src->position();
  const float angle = player ? ScreenAngle(*player, m.lastPosition) : 0.0f;
  const float rad = angle * Mathf::Deg2Rad;
  if (auto* rt = go->GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = Vector2(0.5f, 0.5f);
    // Sine goes to x and cosine to y because 0 degrees is up: with radius 380, angle 0 gives (0,
    // 380) and angle 90 gives (380, 0).
    rt->anchoredPosition = Vector2(std::sin(rad), std::cos(rad)) * radius;
  }
  // Turned clockwise on screen by the angle, so a marker drawn pointing up points outwards.
  go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -angle));
  if (auto* img = go->GetComponentInChildren<Image>(true)) img->color.a = m.alpha;
}

void DamageDirectionIndicator::Update() {
  for (auto it = markers_.begin(); it != markers_.end();) {
    Marker& m = it->second;
    if (!m.object) {
      it = markers_.erase(it);
      continue;
    }
    if (m.alpha > 0.0f) {
      // At the default 0.8 per second a marker fades from 1 to 0 in 1.25 seconds.
      m.alpha = std::max(0.0f, m.alpha - decayFactor * Time::deltaTime);
      Place(m);
      if (m.alpha <= 0.0f) m.object->SetActive(false);
    }
    ++it;
  }
}

void DamageDirectionIndicator::OnDisable() {
  for (auto& [id, m] : markers_) {
    // Clearing the alpha keeps AlphaOf in step with the hidden marker and leaves Update no fade to
    // finish.
    m.alpha = 0.0f;
    if (m.object) m.object->SetActive(false);
  }
}

void DamageDirectionIndicator::OnDestroy() {
  // The markers are children of the canvas, so removing this component alone would leave them
  // there.
  for (auto& [id, m] : markers_)
    if (m.object) Object::Destroy(m.object.get());
  markers_.clear();
}

GameObject* DamageDirectionIndicator::MarkerOf(int hashId) const {
  auto it = markers_.find(hashId);
  return it == markers_.end() ? nullptr : it->second.object.get();
}

float DamageDirectionIndicator::AlphaOf(int hashId) const {
  auto it = markers_.find(hashId);
  return it == markers_.end() || !it->second.object ? 0.0f : it->second.alpha;
}

}  // namespace sl::game
