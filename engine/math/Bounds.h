#pragma once
// An axis-aligned box given by its centre and extents (half size).
#include "engine/math/Ray.h"

namespace sl {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  void Expand(float amount) { extents += Vector3::one * (amount * 0.5f); }
  bool Contains(const Vector3& p) const {
    Vector3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  // The point of the box nearest to p (p itself when inside).
  Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
  float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
  // Slab test; distance along the ray to the entry point (0 when the origin is inside).
  bool IntersectRay(const Ray& ray, float& distance) const {
    float tmin = 0.0f, tmax = Mathf::Infinity;
    Vector3 a = min(), b = max();
    for (int i = 0; i < 3; ++i) {
      float o = ray.origin[i], d = ray.direction[i];
      if (Mathf::Abs(d) < 1e-12f) {
        if (o < a[i] || o > b[i]) return false;
        continue;
      }
      float t1 = (a[i] - o) / d, t2 = (b[i] - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      tmin = Mathf::Max(tmin, t1);
      tmax = Mathf::Min(tmax, t2);
      if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
  }
};

}  // namespace sl
