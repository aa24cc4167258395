/*
 * Reads the rifle's state after the frame's updates and turns it into two short texts, leaving
 * both untouched while the rifle is not aiming.
 */
#include "game/weapon/ScopeReadout.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"

namespace sl::game {

namespace {
constexpr float kMinFov = 0.1f;  // [Units: degrees] below this the ratio is not worth showing
}  // namespace

void ScopeReadout::Reflect(TypeBuilder<ScopeReadout>& t) {
  t.Field("rifle", &ScopeReadout::rifle)
      .Field("zoomText", &ScopeReadout::zoomText)
      .Field("rangeText", &ScopeReadout::rangeText)
      .Field("group", &ScopeReadout::group);
}

float ScopeReadout::Magnification(float hipFov, float fov) {
  // Keeps the division away from a tangent near zero, and reports no magnification instead.
  if (fov < kMinFov || hipFov < kMinFov) return 1.0f;
  // A 60 degree hip view against a 30 degree scope view gives 0.577 / 0.268, about 2.15, shown as
  // 2.2.
  return std::tan(hipFov * 0.5f * Mathf::Deg2Rad) / std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

std::string ScopeReadout::ZoomText(float magnification) {
  const float tenths = std::round(magnification * 10.0f) / 10.0f;
  std::string s = Str(tenths);
  // Whole numbers get a decimal too, so the text keeps its form while zooming.
  if (s.find('.') == std::string::npos) s += ".0";
  return s + "\u00d7";
}

std::string ScopeReadout::RangeText(float distance) {
  if (distance < 0.0f) return "--- m";
  return Str(static_cast<int>(std::lround(distance))) + " m";
}

void ScopeReadout::LateUpdate() {
  SniperScriptLPFP* r = rifle.get();
  const bool aiming = r && r->isAiming;
  // Fades through alpha, so this object stays active and LateUpdate can show it again.
  if (CanvasGroup* g = group.get()) g->alpha = aiming ? 1.0f : 0.0f;
  if (!aiming) return;
  if (Text* z = zoomText.get())
    if (Camera* cam = r->MainCamera.get()) z->text = ZoomText(Magnification(r->defaultFov, cam->fieldOfView));
  if (Text* range = rangeText.get()) {
    const PlayerShooting* shot = r->playerShooting.get();
    const bool onSomething = shot && shot->aimCollider();
    // The -1 is what RangeText turns into dashes.
    range->text = RangeText(onSomething ? shot->HitBullet.distance : -1.0f);
  }
}

}  // namespace sl::game
