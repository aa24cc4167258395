/*
 * Answers ray, sphere-cast and sphere-overlap questions against the colliders of a PhysicsScene,
 * working in Bullet's space and converting back when a result is filled in. A ray becomes a
 * RayQuery that WalkRay carries through the broadphase's trees; the leaves it reaches go through
 * Visit and Test to the exact shape maths, and a nearer hit shrinks the limit by which the walk
 * skips boxes. Sphere casts use Bullet's sweep, with a callback that maps a hit back to its
 * collider record. Overlaps choose between the scene's layer lists and the broadphase by how many
 * colliders the mask covers. Ray walks share one spill list in the object, so two of them must not
 * run on it at once.
 */
#include "engine/physics/PhysicsQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Geometry.h"

namespace sl {

namespace {

// Tree nodes held on the walk's stack before it spills into a list.
constexpr int kWalkStack = 64;
// An overlap whose mask holds at most this many colliders tests them one by one instead of
// walking the broadphase (a whole-level sphere for the player's few colliders).
constexpr size_t kDirectOverlapMax = 32;

// Keeps Bullet's sign of Z, unlike FromBt, for tests that stay in Bullet space from start to end.
Vector3 Raw(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Whether the Bullet object behind a proxy has any collider on the mask (its filter group is the
// union of its colliders' layers).
bool ProxyOnMask(const btBroadphaseProxy* proxy, int mask) { return (proxy->m_collisionFilterGroup & mask) != 0; }

// Ray against one shape in Bullet space; t along the unit direction, at most maxT.
bool RayShape(const ColliderRecord& r, const btTransform& w, const btVector3& from, const btVector3& dir, float maxT,
              float& t, btVector3& normal) {
  // The analytic cases (box, sphere, capsule) report no hit when the ray starts inside the shape.
  // They rely on dir having unit length, so that t is a distance.
  switch (r.kind) {
    case ColliderShape::Box: {
      const btMatrix3x3& basis = w.getBasis();
      btVector3 rel = from - w.getOrigin();
      // A vector times the basis is a product with its transpose, which for a rotation is the
      // inverse: the ray is turned into the box's own axes without inverting a matrix.
      btVector3 o = rel * basis;  // into the box's axes
      btVector3 d = dir * basis;
      float tmin = -1e30f, tmax = 1e30f;
      int axis = -1;
      float sign = 1.0f;
      for (int i = 0; i < 3; ++i) {
        float h = r.half[i];
        // A ray parallel to this pair of faces can't cross them: it misses if it starts outside
        // the slab, and otherwise the slab sets no bound. This also keeps the division below away
        // from zero.
        if (std::fabs(d[i]) < 1e-12f) {
          if (o[i] < -h || o[i] > h) return false;
          continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h - o[i]) * inv, t2 = (h - o[i]) * inv;
        // The entry face is the negative one unless the ray runs down the axis and the two
        // distances are swapped. With half 1, a start at -5 and direction +1, t1 is 4 and t2 is 6,
        // so the ray enters at 4 with normal -1.
        float s = -1.0f;
        if (t1 > t2) {
          std::swap(t1, t2);
          s = 1.0f;
        }
        if (t1 > tmin) {
          tmin = t1;
          axis = i;
          sign = s;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
      }
      if (axis < 0 || tmin < 0.0f || tmin > maxT) return false;  // inside, or beyond the length
      btVector3 n(0, 0, 0);
      n[axis] = sign;
      normal = basis * n;
      t = tmin;
      return true;
    }
    case ColliderShape::Sphere: {
      btVector3 m = from - w.getOrigin();
      // With a unit direction the quadratic's leading term is 1. For a centre 10 ahead and radius
      // 2, b is -10 and c is 96, disc is 4 and the hit lies at 10 - 2 = 8. A positive b means that
      // the ray is leaving.
      float b = m.dot(dir);
      float c = m.length2() - r.radius * r.radius;
      if (c <= 0.0f || b > 0.0f) return false;
      float disc = b * b - c;
      if (disc < 0.0f) return false;
      float hit = -b - std::sqrt(disc);
      if (hit > maxT) return false;
      t = std::max(0.0f, hit);
      normal = (m + dir * t) / r.radius;
      return true;
    }
    case ColliderShape::Capsule: {
      const btMatrix3x3& basis = w.getBasis();
      btVector3 o = (from - w.getOrigin()) * basis;
      btVector3 d = dir * basis;
      const int k = r.axis;
      const float rad = r.radius, hl = r.halfLength;
      // Inside: no hit.
      btVector3 onAxis(0, 0, 0);
      onAxis[k] = std::clamp(o[k], -hl, hl);
      if ((o - onAxis).length2() <= rad * rad) return false;
      float best = 1e30f;
      btVector3 bestN;
      // The side.
      btVector3 op = o, dp = d;
      // Dropping the component along the axis leaves a ray against a circle. The shortened
      // direction is no longer of unit length, so A stays in the formula and s is still a distance
      // along the full ray.
      op[k] = 0.0f;
      dp[k] = 0.0f;
      float A = dp.length2();
      // A ray along the axis can't meet the side and would divide by zero here; the end spheres
      // decide that case.
      if (A > 1e-12f) {
        float B = op.dot(dp), C = op.length2() - rad * rad;
        float disc = B * B - A * C;
        if (disc >= 0.0f) {
          float s = (-B - std::sqrt(disc)) / A;
          if (s >= 0.0f) {
            float y = o[k] + d[k] * s;
            // The circle test is that of an endless cylinder, so a hit counts for the side only
            // between the two end centres.
            if (y >= -hl && y <= hl) {
              best = s;
              bestN = (op + dp * s) / rad;
            }
          }
        }
      }
      // The end spheres.
      for (float end : {-hl, hl}) {
        btVector3 c(0, 0, 0);
        c[k] = end;
        btVector3 m = o - c;
        float b = m.dot(d), cc = m.length2() - rad * rad;
        if (b > 0.0f && cc > 0.0f) continue;
        float disc = b * b - cc;
        if (disc < 0.0f) continue;
        float s = -b - std::sqrt(disc);
        if (s >= 0.0f && s < best) {
          best = s;
          bestN = (m + d * s) / rad;
        }
      }
      // A miss leaves best at 1e30, which is beyond the ray lengths used here, so one test covers
      // both a miss and a hit too far away.
      if (best > maxT) return false;
      t = best;
      normal = basis * bestN;
      return true;
    }
    case ColliderShape::Mesh: {
      struct Tri : btTriangleRaycastCallback {
        btVector3 n{0, 0, 0};
        bool hit = false;
        Tri(const btVector3& a, const btVector3& b) : btTriangleRaycastCallback(a, b) {}
        btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int, int) override {
          n = normalLocal;
          hit = true;
          // The returned fraction becomes the callback's new limit, so later triangles must be
          // nearer to report, and the last report is the nearest one.
          return fraction;
        }
      };
      btTransform inv = w.inverse();
      btVector3 a = inv * from, b = inv * (from + dir * maxT);
      Tri cb(a, b);
      static_cast<btBvhTriangleMeshShape*>(r.shape.get())->performRaycast(&cb, a, b);
      if (!cb.hit) return false;
      // The segment ends at maxT, so the fraction scales by it: a fraction of 0.25 with a maxT of
      // 20 gives a distance of 5.
      t = cb.m_hitFraction * maxT;
      normal = (w.getBasis() * cb.n).normalized();
      // Triangles are hit from either side; the normal is turned to face the start of the ray.
      if (normal.dot(dir) > 0.0f) normal = -normal;
      return true;
    }
  }
  return false;
}

// Sphere overlap with one shape, in Bullet space.
bool OverlapShape(const ColliderRecord& r, const btTransform& w, const btVector3& c, float radius) {
  switch (r.kind) {
    case ColliderShape::Box: {
      btVector3 local = (c - w.getOrigin()) * w.getBasis();
      btVector3 q = local;
      // Clamping the centre to the box gives the box's nearest point. A centre inside is its own
      // nearest point, at distance 0, and so overlaps.
      q.setMax(-r.half);
      q.setMin(r.half);
      return (local - q).length2() <= radius * radius;
    }
    case ColliderShape::Sphere: {
      float s = radius + r.radius;
      return (c - w.getOrigin()).length2() <= s * s;
    }
    case ColliderShape::Capsule: {
      btVector3 local = (c - w.getOrigin()) * w.getBasis();
      btVector3 q(0, 0, 0);
      // The nearest point on the capsule's segment reduces the test to two spheres, with their
      // radii added.
      q[r.axis] = std::clamp(local[r.axis], -r.halfLength, r.halfLength);
      float s = radius + r.radius;
      return (local - q).length2() <= s * s;
    }
    case ColliderShape::Mesh: {
      // Distances are the same in either handedness: the triangles are tested as they are.
      struct Tri : btTriangleCallback {
        Vector3 c;
        float r2 = 0.0f;
        bool found = false;
        void processTriangle(btVector3* t, int, int) override {
          // Bullet's triangle walk can't be stopped from the callback, so the remaining triangles
          // are passed over cheaply once one is found.
          if (found) return;
          if ((ClosestPointOnTriangle(c, Raw(t[0]), Raw(t[1]), Raw(t[2])) - c).sqrMagnitude() <= r2) found = true;
        }
      };
      Tri cb;
      btTransform inv = w.inverse();
      btVector3 local = inv * c;
      cb.c = Raw(local);
      cb.r2 = radius * radius;
      btVector3 ext(radius, radius, radius);
      // The sphere's box only picks candidates; processTriangle decides by true distance to the
      // triangle.
      static_cast<const btConcaveShape*>(r.shape.get())->processAllTriangles(&cb, local - ext, local + ext);
      return cb.found;
    }
  }
  return false;
}

}  // namespace

// One ray's settings and results. With all set, hits must point to a list and the limit stays at
// the full length; otherwise best holds the nearest hit and its t is the limit.
struct PhysicsQueries::RayQuery {
  btVector3 from, dir;
  float maxT;
  int mask;
  bool triggers;
  bool all;
  RayHitRec best;
  std::vector<RayHitRec>* hits = nullptr;

  RayQuery(const btVector3& f, const btVector3& d, float len, int m, bool trig, bool everything)
      : from(f), dir(d), maxT(len), mask(m), triggers(trig), all(everything) {
    // Until something is hit, best.t holds the ray's length, so limit() is valid from the start. A
    // null best.rec is what tells that nothing was hit.
    best.t = len;
  }

  void Test(ColliderRecord* r, const btTransform& w) {
    if (r->trigger && !triggers) return;
    if (!((mask >> r->layer) & 1)) return;
    float limit = all ? maxT : best.t;
    float t;
    btVector3 n;
    if (!RayShape(*r, w, from, dir, limit, t, n)) return;
    if (all) {
      hits->push_back({r, t, n});
    } else if (!best.rec || t < best.t) {
      // The first hit is taken even at exactly the ray's length; later ones must be strictly
      // nearer, so of two equal distances the one visited first stays.
      best = {r, t, n};
    }
  }

  void Visit(const btBroadphaseProxy* proxy) {
    if (!ProxyOnMask(proxy, mask)) return;
    ForEachSolid(proxy, [this](ColliderRecord* r, const btTransform& w) { Test(r, w); });
  }
  float limit() const { return all ? maxT : best.t; }
};

// Walks the broadphase's trees along a ray, nearer boxes first, and skips every box that the ray
// enters beyond the query's current limit (the nearest hit so far).
void PhysicsQueries::WalkRay(RayQuery& q) {
  float inv[3], start[3];
  for (int i = 0; i < 3; ++i) {
    // A large finite number stands in for one over zero: infinity times a zero coordinate would
    // give NaN and spoil the comparisons in enter.
    inv[i] = std::fabs(q.dir[i]) > 1e-20f ? 1.0f / q.dir[i] : 1e30f;
    start[i] = q.from[i] * inv[i];
  }
  float limit = q.limit();
  auto enter = [&](const btDbvtVolume& v, float& t) __attribute__((always_inline)) {
    const btVector3& mn = v.Mins();
    const btVector3& mx = v.Maxs();
    // Starting at 0 makes a box that holds the ray's start count as entered at 0, and starting hi
    // at limit rejects boxes beyond the best hit.
    float lo = 0.0f, hi = limit;
    for (int i = 0; i < 3; ++i) {
      float t1 = mn[i] * inv[i] - start[i], t2 = mx[i] * inv[i] - start[i];
      lo = std::max(lo, std::min(t1, t2));
      hi = std::min(hi, std::max(t1, t2));
    }
    t = lo;
    return lo <= hi;
  };
  WalkEntry stack[kWalkStack];
  // Bullet's dynamic broadphase keeps two trees, one for moving and one for settled objects. The
  // limit carries over, so a hit in the first prunes the second.
  for (const btDbvt& set : scene_.broadphase().m_sets) {
    if (!set.m_root) continue;
    float t;
    if (!enter(set.m_root->volume, t)) continue;
    int sp = 0;
    walkSpill_.clear();
    stack[sp++] = {set.m_root, t};
    while (sp > 0 || !walkSpill_.empty()) {
      WalkEntry e;
      // While the spill list holds entries they are newer than those on the stack, so taking them
      // first keeps the walk last in, first out.
      if (!walkSpill_.empty()) {
        e = walkSpill_.back();
        walkSpill_.pop_back();
      } else {
        e = stack[--sp];
      }
      // The limit may have shrunk since this entry was pushed, so it is compared again.
      if (e.t > limit) continue;
      if (e.node->isleaf()) {
        q.Visit(static_cast<const btBroadphaseProxy*>(e.node->data));
        limit = q.limit();
        continue;
      }
      const btDbvtNode* a = e.node->childs[0];
      const btDbvtNode* b = e.node->childs[1];
      float ta, tb;
      bool ha = enter(a->volume, ta), hb = enter(b->volume, tb);
      auto push = [&](const btDbvtNode* n, float tn) {
        if (sp < kWalkStack && walkSpill_.empty()) {
          stack[sp++] = {n, tn};
        } else {
          walkSpill_.push_back({n, tn});
        }
      };
      if (ha && hb) {
        if (ta > tb) {
          std::swap(a, b);
          std::swap(ta, tb);
        }
        // The farther child goes in first, so the nearer one is taken next and its hit may rule
        // the farther one out.
        push(b, tb);
        push(a, ta);
      } else if (ha) {
        push(a, ta);
      } else if (hb) {
        push(b, tb);
      }
    }
  }
}

void PhysicsQueries::Fill(RaycastHit& hit, const RayHitRec& h, const btVector3& from, const btVector3& dir) {
  hit.collider = h.rec->collider;
  hit.distance = h.t;
  // The point is worked out in Bullet space and then flipped; a distance is the same in both
  // spaces.
  hit.point = FromBt(from + dir * h.t);
  hit.normal = FromBt(h.normal).normalized();
}

bool PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                             bool triggers, RaycastHit* hit) {
  // Cutting the length also turns an infinite distance into a finite one, so that products with
  // the direction stay finite.
  float maxT = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction);
  RayQuery q(from, dir, maxT, layerMask, triggers, false);
  WalkRay(q);
  if (!q.best.rec) return false;
  if (hit) Fill(*hit, q.best, from, dir);
  return true;
}

void PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                bool triggers, std::vector<RaycastHit>& out) {
  float maxT = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction);
  std::vector<RayHitRec> hits;
  RayQuery q(from, dir, maxT, layerMask, triggers, true);
  q.hits = &hits;
  WalkRay(q);
  std::sort(hits.begin(), hits.end(), [](const RayHitRec& a, const RayHitRec& b) {
    return a.t != b.t ? a.t < b.t : a.rec->order < b.rec->order;
  });
  // Earlier contents of out are replaced, unlike in OverlapSphere, which appends.
  out.resize(hits.size());
  for (size_t i = 0; i < hits.size(); ++i) Fill(out[i], hits[i], from, dir);
}

bool PhysicsQueries::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                int layerMask, bool triggers, RaycastHit* hit) {
  float maxT = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction);
  btVector3 to = from + dir * maxT;

  // Picks which collider of a Bullet object was met. The broadphase group of a body is a union of
  // layers, so the mask and trigger tests are made again on the collider itself.
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    int mask;
    bool triggers;
    ColliderRecord* rec = nullptr;
    Sweep(const btVector3& f, const btVector3& t, int m, bool trig)
        : ClosestConvexResultCallback(f, t), mask(m), triggers(trig) {}
    bool Accept(const ColliderRecord* r) const { return (!r->trigger || triggers) && ((mask >> r->layer) & 1); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!o->getUserPointer() || !ProxyOnMask(proxy, mask)) return false;
      if (o->getUserIndex() == kColliderObject) return Accept(static_cast<const ColliderRecord*>(o->getUserPointer()));
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      for (const ColliderRecord* r : b->shapes)
        if (Accept(r)) return true;
      return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& res, bool normalInWorld) override {
      const btCollisionObject* o = res.m_hitCollisionObject;
      ColliderRecord* r = nullptr;
      if (o->getUserIndex() == kColliderObject) {
        r = static_cast<ColliderRecord*>(o->getUserPointer());
      } else {
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        // For a compound, Bullet hands the child's index over in m_triangleIndex, and this matches
        // the order of the body's shapes list. A body with one shape has no compound, so its index
        // is taken as 0.
        int idx = res.m_localShapeInfo ? res.m_localShapeInfo->m_triangleIndex : 0;
        if (b->shapes.size() == 1) idx = 0;
        // Returning the present closest fraction leaves the sweep as it was, so the hit is
        // ignored.
        if (idx < 0 || idx >= static_cast<int>(b->shapes.size())) return m_closestHitFraction;
        r = b->shapes[static_cast<size_t>(idx)];
      }
      if (!Accept(r)) return m_closestHitFraction;
      // A collider the sphere overlaps at its start is not a hit.
      if (res.m_hitFraction <= 0.0f) return m_closestHitFraction;
      rec = r;
      return ClosestConvexResultCallback::addSingleResult(res, normalInWorld);
    }
  };

  btSphereShape sphere(radius);
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  Sweep cb(from, to, layerMask, triggers);
  scene_.world().convexSweepTest(&sphere, a, b, cb, 0.0f);
  if (!cb.hasHit() || !cb.rec) return false;
  if (hit) {
    hit->collider = cb.rec->collider;
    // The fraction is of the whole sweep: 0.3 of a maxT of 10 means that the sphere's centre
    // travelled 3.
    hit->distance = cb.m_closestHitFraction * maxT;
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(cb.m_hitNormalWorld).normalized();
  }
  return true;
}

void PhysicsQueries::OverlapSphere(const Vector3& centre, float radius, int layerMask, bool triggers, bool firstOnly,
                                   std::vector<Collider*>& out) {
  struct Box : btBroadphaseAabbCallback {
    btVector3 c;
    float r;
    int mask;
    bool triggers;
    bool firstOnly;
    std::vector<ColliderRecord*> found;
    void Test(ColliderRecord* rec, const btTransform& w) {
      if (rec->trigger && !triggers) return;
      if (!((mask >> rec->layer) & 1)) return;
      if (OverlapShape(*rec, w, c, r)) found.push_back(rec);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      if (!ProxyOnMask(proxy, mask)) return true;
      ForEachSolid(proxy, [this](ColliderRecord* rec, const btTransform& w) { Test(rec, w); });
      return !(firstOnly && !found.empty());
    }
  } cb;
  cb.c = ToBt(centre);
  cb.r = radius;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.firstOnly = firstOnly;
  size_t onMask = 0;
  for (int l = 0; l < 32; ++l)
    if ((layerMask >> l) & 1) onMask += scene_.onLayer(l).size();
  // Counting by layer comes first because the list sizes cost nothing to read. With 32 colliders
  // or fewer on the mask they are tested directly, however large the sphere is.
  if (onMask <= kDirectOverlapMax) {
    for (int l = 0; l < 32 && !(firstOnly && !cb.found.empty()); ++l)
      if ((layerMask >> l) & 1)
        for (ColliderRecord* r : scene_.onLayer(l)) cb.Test(r, ShapeWorldInBullet(*r));
  } else {
    btVector3 ext(radius, radius, radius);
    scene_.broadphase().aabbTest(cb.c - ext, cb.c + ext, cb);
  }
  // Layer lists and trees yield colliders in an order that shifts as objects move, so creation
  // order makes the result repeatable.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
  out.reserve(cb.found.size());
  for (ColliderRecord* r : cb.found) out.push_back(r->collider);
}

}  // namespace sl
