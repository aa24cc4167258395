#pragma once
// Moves its object over the navigation mesh: plans a path to a destination at once, follows the
// path's corners with the given speed, acceleration and turn rate, stops within the stopping
// distance and keeps the transform on the mesh. Root motion drives it by setting velocity.
#include <memory>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshPath.h"

namespace sl {

class NavMeshAgent : public Component {
  SL_OBJECT(NavMeshAgent, Component)

 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed = 3.5f;             // top speed along the path; 0 turns in place [Limit: >= 0] [Units: world/s]
  float angularSpeed = 120.0f;    // turn rate while updateRotation [Limit: >= 0] [Units: degrees/s]
  float acceleration = 8.0f;      // change of velocity per second [Limit: >= 0] [Units: world/s^2]
  float stoppingDistance = 0.0f;  // stops this far before the end of the path [Limit: >= 0] [Units: world]
  bool autoBraking = true;        // slows down so as to stop at the stopping distance
  float radius = 0.5f;            // [Limit: > 0] [Units: world]
  float height = 2.0f;            // [Limit: > 0] [Units: world]
  float baseOffset = 0.0f;        // the transform stands this far above the mesh [Units: world]
  bool updatePosition = true;     // the agent moves its transform
  bool updateRotation = true;     // the agent turns its transform towards where it goes
  int areaMask = -1;              // areas it may walk on (bit per area)

  // Plans a path from the agent to the mesh point nearest to target (the nearest reachable
  // point when target is out of reach). False, with the old path kept, when the agent or the
  // target is off the mesh.
  bool SetDestination(const Vector3& target);
  // The last destination asked for; the agent's position when there is none.
  Vector3 destination() const;
  // Length left along the path [Units: world]; 0 without a path and at its end.
  float remainingDistance() const { return remainingDistance_; }
  // Paths are computed at once, so a path is never pending.
  bool pathPending() const { return false; }
  bool hasPath() const { return hasPath_; }
  NavMeshPathStatus pathStatus() const { return pathStatus_; }
  // The corners left to walk, from the agent's position to the end.
  NavMeshPath path() const;

  // The agent's current velocity [Units: world/s]. Setting it (root motion) moves the agent by
  // that velocity in the next step, steered from there towards the path.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v) {
    velocity_ = v;
    velocitySet_ = true;
  }
  // The velocity the agent wants along its path; zero when arrived, stopped or speed is 0.
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  // The agent's point on the mesh (the transform follows it while updatePosition).
  Vector3 nextPosition() const { return position_; }
  // Moves the agent towards p along the mesh surface.
  void SetNextPosition(const Vector3& p);
  // The corner the agent is heading for; the end of the path at the last leg.
  Vector3 steeringTarget() const { return steeringTarget_; }

  bool isOnNavMesh() const;
  bool isStopped() const { return isStopped_; }
  // A stopped agent slows to a halt but keeps its path.
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }
  // Puts the agent at the mesh point nearest to p and clears its path; false when p is off the mesh.
  bool Warp(const Vector3& p);
  void ResetPath();
  // A path from the agent to target, without following it.
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

  // One step of the navigation service [Units: seconds].
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Impl;
  bool EnsureAttached() const;
  bool AttachAt(const Vector3& foot) const;
  void FollowTransform();
  bool Plan();
  void UpdateSteering();
  void ComputeDesired();
  void WriteTransform();
  Vector3 FootOfTransform() const;

  std::unique_ptr<Impl> impl_;
  Vector3 destination_;
  bool hasDestination_ = false;
  bool hasPath_ = false;
  bool isStopped_ = false;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
  float remainingDistance_ = 0.0f;
  bool arrived_ = false;      // within the stopping distance of the path's end
  bool lastLeg_ = false;      // the steering target is the path's end
  bool velocitySet_ = false;  // velocity was set from outside since the last step
  bool replanned_ = false;    // the corridor changed since the corners were measured
  Vector3 measuredAt_ = Vector3::positiveInfinity;  // position the corners were measured from
  unsigned measuredVersion_ = 0;
  Vector3 velocity_;
  Vector3 desiredVelocity_;
  mutable Vector3 position_;
  Vector3 steeringTarget_;
  mutable Vector3 lastWritten_ = Vector3::positiveInfinity;  // transform position the agent last set
};

}  // namespace sl
