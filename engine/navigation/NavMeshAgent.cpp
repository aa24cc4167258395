/*
 * Moves an agent over a mesh with a Detour path corridor. Planning fills the corridor, steering
 * reads the next few corners from it and turns them into a wished velocity, and the step
 * accelerates towards that wish, moves the corridor's position and writes the transform. The mesh
 * pointer is good only for the service version it was taken at, so the entry points attach again
 * before they use it. position_ is the agent's point on the mesh; the transform is that point
 * raised by baseOffset, and lastWritten_ tells the agent's own writes from moves made elsewhere.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSpace.h"
#include "engine/navigation/NavigationSystem.h"

namespace sl {

namespace {

constexpr int kMaxCorners = 256;   // corners of a whole route
constexpr int kSteerCorners = 4;   // corners looked at each step
// An outside move of the transform up to this far slides the agent along the mesh; a longer
// one places it afresh [Units: world].
constexpr float kFollowDistance = 1.0f;
// The stopping point is overshot by this much so that the remaining distance ends at or
// below the stopping distance despite rounding [Units: world].
constexpr float kArriveSlack = 1e-3f;

// Steering, facing and the follow distance are judged in the horizontal plane; height comes from
// the mesh.
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

struct NavMeshAgent::Impl {
  // init allocates the polygon buffer, so it has to run before reset or setCorridor, and its size
  // bounds the paths they can take.
  Impl() { corridor.init(NavMeshData::kMaxPathPolys); }

  dtPathCorridor corridor;
  dtQueryFilter filter;
  const NavMeshData* mesh = nullptr;  // valid while version matches the service's
  unsigned version = 0;
  bool onMesh = false;
  Vector3 lastTry = Vector3::positiveInfinity;  // where attaching last failed
  std::vector<NavMeshPolyRef> polys;
  // The route's corners when planned and the length from each to the end, so that a step
  // measures the remaining distance from a few corners ahead.
  std::vector<Vector3> route;
  // Runs parallel to route. Corners 3, 5 and 9 units along a straight path that ends at 9 give 6,
  // 4 and 0.
  std::vector<float> suffix;
  // Where the next search starts, so that corners long passed are not compared again.
  size_t routeIndex = 0;

  void MeasureRoute(int areaMask) {
    route.clear();
    suffix.clear();
    routeIndex = 0;
    // Per-thread scratch instead of stack space; the corners alone take 3 KB. The contents hold
    // only until the next call on the same thread.
    static thread_local float corners[kMaxCorners * 3];
    static thread_local unsigned char flags[kMaxCorners];
    static thread_local dtPolyRef refs[kMaxCorners];
    SetMask(areaMask);
    int n = corridor.findCorners(corners, flags, refs, kMaxCorners, query(), &filter);
    for (int i = 0; i < n; ++i) route.push_back(NavMeshSpace::FromRecast(corners + i * 3));
    // When the route has more than kMaxCorners corners, the last one kept is joined to this target
    // by a straight line, which makes the measured length a lower estimate.
    Vector3 end = NavMeshSpace::FromRecast(corridor.getTarget());
    suffix.resize(route.size());
    // Sums from the end backwards. The test comes before the decrement, so an empty route skips
    // the loop and index 0 is still handled.
    for (size_t i = route.size(); i-- > 0;)
      suffix[i] = i + 1 < route.size() ? suffix[i + 1] + Vector3::Distance(route[i], route[i + 1])
                                       : Vector3::Distance(route[i], end);
  }
  // Length from corner c to the end, when c is a corner of the measured route.
  bool SuffixFrom(const Vector3& c, float& out) {
    // Corners are matched by position, within 1e-3 units since the threshold is on the squared
    // distance. A miss means that the measured route no longer fits the corridor, and the caller
    // measures again.
    for (size_t i = routeIndex; i < route.size(); ++i)
      if ((route[i] - c).sqrMagnitude() < 1e-6f) {
        // Keeps a few corners behind the match, because the next step may look less far ahead or
        // the agent may be pushed back. A match at 10 restarts the search at 6, one at 3 restarts
        // it at 0.
        routeIndex = i > kSteerCorners ? i - kSteerCorners : 0;
        out = suffix[i];
        return true;
      }
    return false;
  }

  void SetMask(int areaMask) {
    // Polygons carry the flag 1 << area in 16 bits, and Detour accepts one that shares a bit with
    // the include flags. The default mask of -1 becomes 0xffff, which lets all 16 areas pass.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
  }
  // Needs an attached agent, as mesh is null while it is off the mesh.
  dtNavMeshQuery* query() const { return mesh->query(); }
};

// Covers the settings only; runtime state such as path, destination and velocity is left out.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed);
  t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.Field("acceleration", &NavMeshAgent::acceleration);
  t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.Field("autoBraking", &NavMeshAgent::autoBraking);
  t.Field("radius", &NavMeshAgent::radius);
  t.Field("height", &NavMeshAgent::height);
  t.Field("baseOffset", &NavMeshAgent::baseOffset);
  t.Field("updatePosition", &NavMeshAgent::updatePosition);
  t.Field("updateRotation", &NavMeshAgent::updateRotation);
  t.Field("areaMask", &NavMeshAgent::areaMask);
  t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

NavMeshAgent::NavMeshAgent() : impl_(std::make_unique<Impl>()) {}

// The service was handed a raw pointer in OnEnable, so it has to drop it before the agent is gone.
NavMeshAgent::~NavMeshAgent() {
  if (NavigationSystem* nav = NavigationSystem::Current()) nav->RemoveAgent(this);
}

// Attaching itself waits for the first EnsureAttached. Resetting lastTry makes that call search
// even when the object still stands where the last attempt failed.
void NavMeshAgent::OnEnable() {
  if (NavigationSystem* nav = NavigationSystem::Get()) nav->AddAgent(this);
  impl_->onMesh = false;
  impl_->mesh = nullptr;
  impl_->lastTry = Vector3::positiveInfinity;
}

// Leaves isStopped_ alone, so an agent stopped before it was disabled is still stopped when
// enabled again.
void NavMeshAgent::OnDisable() {
  if (NavigationSystem* nav = NavigationSystem::Current()) nav->RemoveAgent(this);
  impl_->onMesh = false;
  impl_->mesh = nullptr;
  hasPath_ = false;
  hasDestination_ = false;
  remainingDistance_ = 0.0f;
  velocity_ = desiredVelocity_ = Vector3::zero;
}

// The inverse of WriteTransform: with a baseOffset of 0.5, a transform at height 2 has its foot at
// 1.5.
Vector3 NavMeshAgent::FootOfTransform() const { return transform()->position() - Vector3::up * baseOffset; }

// Binds the corridor to the polygon nearest to foot. It is const because queries such as
// isOnNavMesh attach on demand; what it changes sits behind impl_ or is mutable. The old
// attachment is dropped first, so a failed call leaves the agent off the mesh with position_
// unchanged.
bool NavMeshAgent::AttachAt(const Vector3& foot) const {
  Impl& m = *impl_;
  m.onMesh = false;
  m.mesh = nullptr;
  NavigationSystem* nav = NavigationSystem::Get();
  if (!nav) return false;
  const NavMeshData* d = nav->MeshNear(foot, NavMeshData::kNearExtents, areaMask);
  // Recorded even when no mesh was found, so that EnsureAttached can tell that this set of meshes
  // has been tried.
  m.version = nav->version();
  Vector3 p;
  NavMeshPolyRef ref = d ? d->FindNearestPoly(foot, NavMeshData::kNearExtents, areaMask, &p) : 0;
  if (!ref) {
    m.lastTry = foot;
    return false;
  }
  float rp[3];
  NavMeshSpace::ToRecast(p, rp);
  // Shrinks the corridor to this one polygon. A route planned earlier is lost, so a caller that
  // has a path must follow with Plan() or ResetPath().
  m.corridor.reset(ref, rp);
  m.mesh = d;
  m.onMesh = true;
  m.lastTry = Vector3::positiveInfinity;
  position_ = p;
  return true;
}

// Re-attaches after the set of meshes changed (a rebuild, a removed surface) and retries an
// agent off the mesh when it has moved.
bool NavMeshAgent::EnsureAttached() const {
  if (!isActiveAndEnabled()) return false;
  NavigationSystem* nav = NavigationSystem::Get();
  if (!nav) return false;
  // Has to come before the version checks; a build that changes the version would otherwise go
  // unnoticed until the next call.
  nav->BuildPending();
  Impl& m = *impl_;
  if (m.onMesh && m.version == nav->version()) return true;
  // An agent that was on a mesh resumes from its own point, as the transform may stand elsewhere
  // while updatePosition is off.
  Vector3 foot = m.onMesh ? position_ : FootOfTransform();
  // Same meshes, same spot: the search would fail again, so it is skipped.
  if (!m.onMesh && m.version == nav->version() && foot.Exactly(m.lastTry)) return false;
  bool wasOn = m.onMesh;
  if (!AttachAt(foot)) return false;
  // A fresh mesh: walk on towards the same destination.
  if (wasOn || hasPath_) {
    // Const queries lead here too, yet the corridor was just reset and the path must be planned
    // again or cleared. Steering is refreshed so that the distance and wish match the new
    // corridor.
    auto* self = const_cast<NavMeshAgent*>(this);
    if (self->hasPath_ && !self->Plan()) self->ResetPath();
    self->UpdateSteering();
  }
  return true;
}

bool NavMeshAgent::isOnNavMesh() const { return EnsureAttached(); }

// Plans from position_ to destination_ and needs an attached agent. On failure it returns before
// touching the corridor, so the old path stays usable.
bool NavMeshAgent::Plan() {
  Impl& m = *impl_;
  Vector3 start, end;
  NavMeshPathStatus status;
  if (!m.mesh->PlanPath(position_, destination_, areaMask, m.polys, start, end, status)) return false;
  float re[3];
  NavMeshSpace::ToRecast(end, re);
  // Sets the target and the polygons but not the corridor's position, which stays where attaching
  // or the last move left it. The corridor copies the list; the cast relies on both reference
  // types having the same size.
  m.corridor.setCorridor(re, reinterpret_cast<const dtPolyRef*>(m.polys.data()), static_cast<int>(m.polys.size()));
  m.MeasureRoute(areaMask);
  // Makes the next Step read the corners afresh even though the agent has not moved.
  replanned_ = true;
  hasPath_ = true;
  pathStatus_ = status;
  return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!EnsureAttached()) return false;
  // An outside move counts first, so that the path starts where the object now is.
  FollowTransform();
  // Asking for the same destination again keeps the path, so repeated calls do not plan anew.
  if (hasPath_ && hasDestination_ && target.Exactly(destination_)) return true;
  Vector3 old = destination_;
  bool hadDestination = hasDestination_;
  // Plan() reads destination_, so the new target is stored beforehand and taken back if planning
  // fails.
  destination_ = target;
  hasDestination_ = true;
  if (!Plan()) {
    destination_ = old;
    hasDestination_ = hadDestination;
    return false;
  }
  arrived_ = false;
  UpdateSteering();
  return true;
}

Vector3 NavMeshAgent::destination() const {
  if (hasDestination_) return destination_;
  return impl_->onMesh ? position_ : FootOfTransform();
}

NavMeshPath NavMeshAgent::path() const {
  NavMeshPath p;
  if (!hasPath_ || !EnsureAttached()) return p;
  Impl& m = *impl_;
  std::vector<float> corners(kMaxCorners * 3);
  std::vector<unsigned char> flags(kMaxCorners);
  std::vector<dtPolyRef> refs(kMaxCorners);
  m.SetMask(areaMask);
  int n = m.corridor.findCorners(corners.data(), flags.data(), refs.data(), kMaxCorners, m.query(), &m.filter);
  // The corridor's corners leave out the agent's own position, so it goes first; a straight way to
  // the end then has two points.
  p.corners.push_back(position_);
  for (int i = 0; i < n; ++i) p.corners.push_back(NavMeshSpace::FromRecast(corners.data() + i * 3));
  p.status = pathStatus_;
  return p;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& p) const {
  p.ClearCorners();
  if (!EnsureAttached()) return false;
  return impl_->mesh->CalculatePath(position_, target, areaMask, p);
}

// Keeps velocity_, so a moving agent slows down by its acceleration over the next steps instead of
// halting at once.
void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  hasDestination_ = false;
  arrived_ = false;
  pathStatus_ = NavMeshPathStatus::PathInvalid;
  remainingDistance_ = 0.0f;
  desiredVelocity_ = Vector3::zero;
  steeringTarget_ = position_;
  Impl& m = *impl_;
  // The corridor stays usable with just the agent's polygon, because an agent without a path still
  // moves through it.
  if (m.onMesh && m.corridor.getPathCount() > 0) {
    float rp[3];
    NavMeshSpace::ToRecast(position_, rp);
    m.corridor.reset(m.corridor.getFirstPoly(), rp);
  }
}

bool NavMeshAgent::Warp(const Vector3& p) {
  if (!isActiveAndEnabled()) return false;
  if (NavigationSystem* nav = NavigationSystem::Get()) nav->BuildPending();
  if (!AttachAt(p)) return false;
  ResetPath();
  velocity_ = Vector3::zero;
  // Placed regardless of updatePosition.
  transform()->SetPosition(position_ + Vector3::up * baseOffset);
  lastWritten_ = transform()->position();
  return true;
}

void NavMeshAgent::SetNextPosition(const Vector3& p) {
  if (!EnsureAttached()) return;
  Impl& m = *impl_;
  float rp[3];
  NavMeshSpace::ToRecast(p, rp);
  m.SetMask(areaMask);
  // Slides along the surface and stops at its edges, so the agent may end short of p; the position
  // is therefore read back.
  m.corridor.movePosition(rp, m.query(), &m.filter);
  position_ = NavMeshSpace::FromRecast(m.corridor.getPos());
  // Each move adds the polygons it crossed to the corridor. Without a path to follow they are cut
  // off again, or they would trail back to the old target.
  if (!hasPath_) ResetPath();
  UpdateSteering();
  if (updatePosition) WriteTransform();
}

// The game moved the transform: bring the agent along.
void NavMeshAgent::FollowTransform() {
  if (!updatePosition) return;
  Vector3 tp = transform()->position();
  // lastWritten_ starts at infinity, so the first call treats the transform as moved.
  if (tp.Exactly(lastWritten_)) return;
  Vector3 foot = tp - Vector3::up * baseOffset;
  Impl& m = *impl_;
  // Height is ignored: a push of 0.8 units sideways slides the agent, one of 3 units attaches it
  // anew.
  if (Vector3::Distance(Flat(foot), Flat(position_)) <= kFollowDistance) {
    float rp[3];
    NavMeshSpace::ToRecast(foot, rp);
    m.SetMask(areaMask);
    m.corridor.movePosition(rp, m.query(), &m.filter);
    position_ = NavMeshSpace::FromRecast(m.corridor.getPos());
    if (!hasPath_) ResetPath();
  } else {
    if (!AttachAt(foot)) return;
    // Attaching cut the corridor to one polygon, so an existing path is planned again from the new
    // place.
    if (hasPath_ && !Plan()) ResetPath();
  }
  lastWritten_ = tp;
}

// Measures the way left and picks the corner to head for. The remaining distance is the sum of the
// legs to the corners just ahead plus, on long routes, a tail looked up in the measured route.
void NavMeshAgent::UpdateSteering() {
  if (!hasPath_ || !impl_->onMesh) {
    remainingDistance_ = 0.0f;
    steeringTarget_ = position_;
    desiredVelocity_ = Vector3::zero;
    arrived_ = false;
    return;
  }
  Impl& m = *impl_;
  float corners[kSteerCorners * 3];
  unsigned char flags[kSteerCorners];
  dtPolyRef refs[kSteerCorners];
  m.SetMask(areaMask);
  int n = m.corridor.findCorners(corners, flags, refs, kSteerCorners, m.query(), &m.filter);
  float rem = 0.0f;
  Vector3 prev = position_;
  for (int i = 0; i < n; ++i) {
    Vector3 c = NavMeshSpace::FromRecast(corners + i * 3);
    rem += Vector3::Distance(prev, c);
    prev = c;
  }
  Vector3 end = NavMeshSpace::FromRecast(m.corridor.getTarget());
  // Only a full buffer whose last corner is not the end leaves some way uncounted. Legs of 2, 3, 1
  // and 4 with 20 units beyond the fourth corner give 30.
  if (n == kSteerCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
    // The rest of the way from the route measured at planning; measured again if the
    // corridor has changed since.
    float tail;
    if (!m.SuffixFrom(prev, tail)) {
      m.MeasureRoute(areaMask);
      if (!m.SuffixFrom(prev, tail)) tail = Vector3::Distance(prev, end);
    }
    rem += tail;
  }
  remainingDistance_ = rem;
  steeringTarget_ = n > 0 ? NavMeshSpace::FromRecast(corners) : end;
  lastLeg_ = n <= 1;
  // Position and mesh version are noted so that Step can reuse these corners while neither
  // changes.
  measuredAt_ = position_;
  measuredVersion_ = m.version;
  ComputeDesired();
}

// The wish from the measured corners and the current settings.
void NavMeshAgent::ComputeDesired() {
  if (!hasPath_ || !impl_->onMesh) {
    desiredVelocity_ = Vector3::zero;
    arrived_ = false;
    return;
  }
  float rem = remainingDistance_;
  arrived_ = rem <= stoppingDistance;
  if (arrived_ || isStopped_ || speed <= 0.0f) {
    desiredVelocity_ = Vector3::zero;
    return;
  }
  Vector3 dir = Flat(steeringTarget_ - position_).normalized();
  float s = speed;
  // The highest speed that can still brake to zero over the room left, from v * v = 2 * a * d.
  // With acceleration 8, one unit of room allows 4 units/s, and a speed of 3.5 is cut from about
  // 0.77 units on. The root's argument is positive because the arrived case has returned.
  if (autoBraking && acceleration > 0.0f)
    s = Mathf::Min(s, Mathf::Sqrt(2.0f * acceleration * (rem - stoppingDistance)));
  desiredVelocity_ = dir * s;
}

void NavMeshAgent::WriteTransform() {
  transform()->SetPosition(position_ + Vector3::up * baseOffset);
  // Read back instead of reusing the computed point: a value rounded on its way through the
  // transform would otherwise look like an outside move.
  lastWritten_ = transform()->position();
}

void NavMeshAgent::Step(float dt) {
  // Taken and cleared before the early returns, so an outside velocity counts for one step only.
  bool pushed = velocitySet_;
  velocitySet_ = false;
  if (!EnsureAttached()) {
    velocity_ = desiredVelocity_ = Vector3::zero;
    return;
  }
  FollowTransform();
  // Following a far move can take the agent off the mesh.
  if (!impl_->onMesh) return;
  // The corners measured after the last step hold while the agent has not moved since.
  if (hasPath_ && measuredAt_.Exactly(position_) && measuredVersion_ == impl_->version && !replanned_)
    ComputeDesired();
  else
    UpdateSteering();
  replanned_ = false;
  // A step without time refreshes steering but moves nothing, and would divide by zero below.
  if (dt <= 0.0f) return;
  Impl& m = *impl_;

  // At the stopping point the agent stands, unless something else sets its velocity.
  if (hasPath_ && arrived_ && !pushed) velocity_ = Vector3::zero;
  // Acceleration bounds the change per step: 8 units/s^2 over 0.02 s changes the velocity by at
  // most 0.16 units/s.
  Vector3 v = Vector3::MoveTowards(Flat(velocity_), desiredVelocity_, Mathf::Max(0.0f, acceleration) * dt);
  Vector3 step = v * dt;
  // Never run past the stopping point; on the last leg, end exactly on it.
  if (hasPath_ && !arrived_) {
    // With 0.05 units left and no stopping distance, a step of 0.07 is cut to 0.051.
    float room = Mathf::Max(0.0f, remainingDistance_ - stoppingDistance) + kArriveSlack;
    if (step.magnitude() >= room) {
      Vector3 toEnd = Flat(steeringTarget_ - position_);
      step = (lastLeg_ && toEnd.sqrMagnitude() > 1e-12f ? toEnd : step).normalized() * room;
    }
  }
  Vector3 from = position_;
  if (step.sqrMagnitude() > 0.0f) {
    float rp[3];
    NavMeshSpace::ToRecast(position_ + step, rp);
    m.corridor.movePosition(rp, m.query(), &m.filter);
    float p[3];
    dtVcopy(p, m.corridor.getPos());
    // Starts as the corridor's height, which therefore stays when the lookup fails.
    float h = p[1];
    if (dtStatusSucceed(m.query()->getPolyHeight(m.corridor.getFirstPoly(), p, &h))) p[1] = h;
    position_ = NavMeshSpace::FromRecast(p);
    if (!hasPath_) ResetPath();
  }
  // Taken from the distance really covered, so an agent held up by an edge loses speed and
  // accelerates again from there.
  velocity_ = (position_ - from) / dt;
  UpdateSteering();

  if (updateRotation) {
    // Faces the wished direction first. Without one, an agent with zero speed turns in place
    // towards its corner, and any other faces its actual motion once that exceeds 0.01 units/s,
    // which keeps tiny drifts from turning it.
    Vector3 face = Flat(desiredVelocity_);
    if (face.sqrMagnitude() < 1e-8f) {
      if (hasPath_ && !arrived_ && !isStopped_ && speed <= 0.0f)
        face = Flat(steeringTarget_ - position_);
      else if (Flat(velocity_).sqrMagnitude() > 1e-4f)
        face = Flat(velocity_);
    }
    if (face.sqrMagnitude() > 1e-8f) {
      Quaternion want = Quaternion::LookRotation(face.normalized());
      // At 120 degrees/s a step of 0.02 s turns at most 2.4 degrees.
      transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
    }
  }
  if (updatePosition) WriteTransform();
}

}  // namespace sl
