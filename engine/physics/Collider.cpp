/*
 * Answers geometric questions about a collider in world space and tells the physics world when a
 * collider comes, goes or changes. The enable, disable and destroy hooks add and remove it, while
 * the setters pass through ShapeChanged, which speaks up only while a record exists. bounds and
 * ClosestPoint read the transform at the time of the call, so they also work for a collider that
 * is not in the world. Both switch on shape() and then downcast, so a subclass must return the
 * kind that matches its own type.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Geometry.h"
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
  // The direction indexes the scale vector below, so it is clamped to a valid axis first.
  int d = std::clamp(c.direction(), 0, 2);
  float along = s[d];
  // The radius follows the larger of the two scales across the axis, which keeps the cross-section
  // round. With scale (2, 3, 1), direction 1, radius 0.5 and height 2, across is 2, r is 1 and
  // half is 3 - 1 = 2.
  float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  r = c.radius() * across;
  // The height includes both end caps. When they take up all of it the segment shrinks to a point
  // and the capsule acts as a sphere, never as a segment of negative length.
  float half = std::max(0.0f, c.height() * along * 0.5f - r);
  Vector3 centre = t->TransformPoint(c.center());
  Vector3 axis = t->rotation() * Axis(d);
  a = centre - axis * half;
  b = centre + axis * half;
}

}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger_);
  t.Field("center", &Collider::center_);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag returns early, so the world is not notified for nothing.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Without a record the collider is not in the world and there is nothing to update.
  if (record_) PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
  // Find may return null, unlike the Get used on enabling, and then there is no world left to
  // leave.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) {
    w->RemoveCollider(this);
    w->ForgetCollider(this);
  }
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object. A disabled or inactive rigidbody does not end
  // it: the next one above can still be chosen.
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
      // Projects the rotated half sizes onto the world axes. Half sizes (1, 0.5, 0.5) turned 90
      // degrees about up give extents (0.5, 0.5, 1).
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
      // An empty mesh has no first vertex to start from, so its box just sits at the object's
      // position.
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
      // local is in the box's rotated frame but already in world units, so it compares directly
      // with half. With half (1, 1, 1), (3, 0.5, -2) becomes (1, 0.5, -1), and a point inside
      // stays as it is.
      Vector3 clamped = Vector3::Min(Vector3::Max(local, -half), half);
      return c + q * clamped;
    }
    case ColliderShape::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(*this);
      Vector3 c = t->TransformPoint(center());
      float r = s.radius() * MaxAbs(t->lossyScale());
      Vector3 d = p - c;
      float m = d.magnitude();
      // A point at the centre has m = 0 and takes the first branch, which avoids dividing by zero.
      return m <= r ? p : c + d * (r / m);
    }
    case ColliderShape::Capsule: {
      Vector3 a, e;
      float r;
      CapsuleSegment(static_cast<const CapsuleCollider&>(*this), a, e, r);
      // Once the nearest point of the segment is known, the rest is the sphere case around that
      // point.
      Vector3 q = ClosestPointOnSegment(p, a, e);
      Vector3 d = p - q;
      float m = d.magnitude();
      return m <= r ? p : q + d * (r / m);
    }
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(*this);
      const Matrix4x4& w = t->localToWorldMatrix();
      const auto& v = m.vertices();
      const auto& idx = m.indices();
      // p is also the answer when there is no usable triangle.
      Vector3 best = p;
      float bestD = Mathf::Infinity;
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto bad = [&](int k) { return k < 0 || static_cast<size_t>(k) >= v.size(); };
        if (bad(idx[i]) || bad(idx[i + 1]) || bad(idx[i + 2])) continue;
        Vector3 q = ClosestPointOnTriangle(p, w.MultiplyPoint(v[static_cast<size_t>(idx[i])]),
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
