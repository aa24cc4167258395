/*
 * Draws one flat transparent quad at ground height, which the radial pattern rounds into a soft
 * disc.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/QualitySettings.h"

namespace sl {

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& t) {
  t.Field("size", &BlobShadow::size)
      .Field("opacity", &BlobShadow::opacity)
      .Field("groundHeight", &BlobShadow::groundHeight)
      .Field("fadeHeight", &BlobShadow::fadeHeight);
}

BlobShadow::BlobShadow() {
  auto m = Material::Unlit(Color(0.05f, 0.04f, 0.03f), BlendMode::Transparent);
  m->pattern = SurfacePattern::Radial;
  m->renderQueue = 2500;  // over the ground, under glass and effects
  SetSharedMaterial(m);
}

bool BlobShadow::GetWorldBounds(Bounds& out) const {
  Vector3 p = transform()->position();
  out = Bounds({p.x, groundHeight, p.z}, {size * 2.0f, 0.1f, size * 2.0f});
  return true;
}

void BlobShadow::Submit(CameraPass& pass) {
  if (!QualitySettings::shadows()) return;
  Vector3 p = transform()->position();
  float h = p.y - groundHeight;
  // With fadeHeight 4 and opacity 0.5, an object 1 unit up has fade 0.75, alpha 0.375 and, at size
  // 1, radius 0.575. A fadeHeight of 0 or less turns fading off.
  float fade = fadeHeight > 0.0f ? 1.0f - h / fadeHeight : 1.0f;
  if (h < -0.5f || fade <= 0.0f) return;
  float alpha = Mathf::Clamp01(opacity * Mathf::Clamp01(fade));
  float r = size * 0.5f * (1.0f + Mathf::Max(h, 0.0f) * 0.15f);
  // Raised slightly so that the quad does not flicker against a ground surface at the same height.
  float y = groundHeight + 0.02f;
  Vector3 c{p.x, y, p.z};
  pass.BeginBatch(sharedMaterial(), pass.DistanceTo(c), this);
  pass.AddQuad({p.x - r, y, p.z - r}, {p.x - r, y, p.z + r}, {p.x + r, y, p.z + r}, {p.x + r, y, p.z - r},
               Color(1, 1, 1, alpha));
}

}  // namespace sl
