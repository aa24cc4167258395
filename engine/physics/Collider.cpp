#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sl {

namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Vector3 Axis(int i) { return i == 0 ? Vector3::right : (i == 1 ? Vector3::up : Vector3::forward); }

// The capsule's segment (between the centres of its end spheres) and radius, in world space.
void CapsuleSegment(const CapsuleCollider& c, Vector3& a, Vector3& b, float& r) {
  const Transform* t = c.transform();
  Vector3 s = Abs(t->lossyScale());
  int d = std::clamp(c.direction(), 0, 2);
  float along = s[d];
  float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  r = c.radius() * across;
  float half = std::max(0.0f, c.height() * along * 0.5f - r);
  Vector3 centre = t->TransformPoint(c.center());
  Vector3 axis = t->rotation() * Axis(d);
  a = centre - axis * half;
  b = centre + axis * half;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  if (len2 < 1e-12f) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vector3 bp = p - b;
  float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vector3 cp = p - c;
  float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger_);
  t.Field("center", &Collider::center_);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (record_) PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) {
    w->RemoveCollider(this);
    w->ForgetCollider(this);
  }
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  Bounds b;
  switch (shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(*this);
      Vector3 half = Abs(Vector3::Scale(box.size(), t->lossyScale())) * 0.5f;
      Quaternion q = t->rotation();
      Vector3 ax = Abs(q * Vector3::right), ay = Abs(q * Vector3::up), az = Abs(q * Vector3::forward);
      b.center = t->TransformPoint(center());
      b.extents = ax * half.x + ay * half.y + az * half.z;
      break;
    }
    case ColliderShape::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(*this);
      b.center = t->TransformPoint(center());
      float r = s.radius() * MaxAbs(t->lossyScale());
      b.extents = {r, r, r};
      break;
    }
    case ColliderShape::Capsule: {
      Vector3 a, e;
      float r;
      CapsuleSegment(static_cast<const CapsuleCollider&>(*this), a, e, r);
      b.SetMinMax(Vector3::Min(a, e) - Vector3::one * r, Vector3::Max(a, e) + Vector3::one * r);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(*this);
      if (m.vertices().empty()) {
        b.center = t->position();
        break;
      }
      const Matrix4x4& w = t->localToWorldMatrix();
      Vector3 lo = w.MultiplyPoint(m.vertices()[0]), hi = lo;
      for (const Vector3& v : m.vertices()) {
        Vector3 p = w.MultiplyPoint(v);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
      b.SetMinMax(lo, hi);
      break;
    }
  }
  return b;
}

Vector3 Collider::ClosestPoint(const Vector3& p) const {
  const Transform* t = transform();
  switch (shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(*this);
      Vector3 half = Abs(Vector3::Scale(box.size(), t->lossyScale())) * 0.5f;
      Quaternion q = t->rotation();
      Vector3 c = t->TransformPoint(center());
      Vector3 local = q.Inverse() * (p - c);
      Vector3 clamped = Vector3::Min(Vector3::Max(local, -half), half);
      return c + q * clamped;
    }
    case ColliderShape::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(*this);
      Vector3 c = t->TransformPoint(center());
      float r = s.radius() * MaxAbs(t->lossyScale());
      Vector3 d = p - c;
      float m = d.magnitude();
      return m <= r ? p : c + d * (r / m);
    }
    case ColliderShape::Capsule: {
      Vector3 a, e;
      float r;
      CapsuleSegment(static_cast<const CapsuleCollider&>(*this), a, e, r);
      Vector3 q = ClosestOnSegment(p, a, e);
      Vector3 d = p - q;
      float m = d.magnitude();
      return m <= r ? p : q + d * (r / m);
    }
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(*this);
      const Matrix4x4& w = t->localToWorldMatrix();
      const auto& v = m.vertices();
      const auto& idx = m.indices();
      Vector3 best = p;
      float bestD = Mathf::Infinity;
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto bad = [&](int k) { return k < 0 || static_cast<size_t>(k) >= v.size(); };
        if (bad(idx[i]) || bad(idx[i + 1]) || bad(idx[i + 2])) continue;
        Vector3 q = ClosestOnTriangle(p, w.MultiplyPoint(v[static_cast<size_t>(idx[i])]),
                                      w.MultiplyPoint(v[static_cast<size_t>(idx[i + 1])]),
                                      w.MultiplyPoint(v[static_cast<size_t>(idx[i + 2])]));
        float d = (q - p).sqrMagnitude();
        if (d < bestD) {
          bestD = d;
          best = q;
        }
      }
      return best;
    }
  }
  return p;
}

}  // namespace sl
