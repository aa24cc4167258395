/*
 * Turns a list of points into camera-facing quads, one per segment of visible length. Bounds and
 * drawing both start from WorldPositions, so local points follow the transform. Submit blends
 * width and colour by point index, not by distance along the line.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace sl {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

LineRenderer::LineRenderer() { SetSharedMaterial(Material::Unlit(Color::white, BlendMode::Transparent)); }

void LineRenderer::SetPositionCount(int n) {
  n = Mathf::Max(n, 0);
  // Added points repeat the last one, so the segments between them have no length and Submit skips
  // them until they are moved.
  Vector3 fill = positions.empty() ? Vector3::zero : positions.back();
  positions.resize(static_cast<size_t>(n), fill);
}

void LineRenderer::SetPosition(int i, const Vector3& p) {
  if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) return Vector3::zero;
  return positions[static_cast<size_t>(i)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  const Matrix4x4& m = transform()->localToWorldMatrix();
  for (const Vector3& p : positions) out.push_back(m.MultiplyPoint3x4(p));
  return out;
}

bool LineRenderer::GetWorldBounds(Bounds& out) const {
  std::vector<Vector3> w = WorldPositions();
  if (w.empty()) return false;
  out = Bounds(w[0], Vector3::zero);
  for (const Vector3& p : w) out.Encapsulate(p);
  // Points carry no thickness, so the box grows by the wider end's full width.
  out.Expand(Mathf::Max(startWidth, endWidth) * widthMultiplier);
  return true;
}

void LineRenderer::Submit(CameraPass& pass) {
  std::vector<Vector3> w = WorldPositions();
  if (w.size() < 2) return;
  // One distance stands for the whole strip, measured to the midpoint of its two ends wherever the
  // other points lie.
  Vector3 mid = (w.front() + w.back()) * 0.5f;
  pass.BeginBatch(sharedMaterial(), pass.DistanceTo(mid), this);
  float n = static_cast<float>(w.size() - 1);
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    Vector3 a = w[i], b = w[i + 1];
    Vector3 dir = b - a;
    // Coincident points give no direction to build a side from; the limit is a squared length,
    // about 1e-6 units.
    if (dir.sqrMagnitude() < 1e-12f) continue;
    // With 5 points n is 4, so segment 1 runs from 0.25 to 0.5.
    float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
    // The strip's side: across the segment and across the view towards it.
    Vector3 toEye = pass.position - (a + b) * 0.5f;
    Vector3 side = Vector3::Cross(dir, toEye).normalized();
    // A unit side has squared length 1; a smaller result means the segment points at the eye and
    // the cross product vanished.
    if (side.sqrMagnitude() < 0.5f) side = pass.right;
    Vector3 sa = side * (Mathf::Lerp(startWidth, endWidth, t0) * widthMultiplier * 0.5f);
    Vector3 sb = side * (Mathf::Lerp(startWidth, endWidth, t1) * widthMultiplier * 0.5f);
    Color ca = Color::Lerp(startColor, endColor, t0), cb = Color::Lerp(startColor, endColor, t1);
    pass.AddQuad(a - sa, a + sa, b + sb, b - sb, ca, ca, cb, cb);
  }
}

}  // namespace sl
