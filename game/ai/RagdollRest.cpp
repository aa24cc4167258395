/*
 * Watches a ragdoll in each physics step and puts its bones to sleep once it has been still long
 * enough. Start collects the non-kinematic bones, Measure classifies their motion, and FixedUpdate
 * turns that into waiting, resting or starting over. The bodies share one list of those still
 * settling, which serves both the cap and the joint rest of neighbours.
 */
#include "game/ai/RagdollRest.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace sl::game {

namespace {
// The bodies settling now, the one settling longest first.
std::vector<RagdollRest*>& SettlingBodies() {
  // Holds plain pointers, so a body has to leave the list before it is destroyed; OnDestroy sees
  // to that.
  static std::vector<RagdollRest*> list;
  return list;
}
}  // namespace

void RagdollRest::Reflect(TypeBuilder<RagdollRest>& t) {
  t.Field("drag", &RagdollRest::drag)
      .Field("angularDrag", &RagdollRest::angularDrag)
      .Field("restSpeed", &RagdollRest::restSpeed)
      .Field("restSpin", &RagdollRest::restSpin)
      .Field("restTime", &RagdollRest::restTime)
      .Field("looseFactor", &RagdollRest::looseFactor)
      .Field("maxSettling", &RagdollRest::maxSettling);
}

void RagdollRest::Start() {
  for (Rigidbody* rb : GetComponentsInChildren<Rigidbody>(true)) {
    if (rb->isKinematic()) continue;
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
    bones_.emplace_back(rb);
  }
}

void RagdollRest::OnDestroy() { Settling(false); }

void RagdollRest::Settling(bool on) {
  // Keeps a body to one entry and its place in line, so the front stays the longest-settling one.
  if (settling_ == on) return;
  settling_ = on;
  auto& list = SettlingBodies();
  if (on) {
    list.push_back(this);
  } else {
    std::erase(list, this);
  }
}

RagdollRest::Motion RagdollRest::Measure() const {
  float mass = 0.0f, weighted = 0.0f;
  bool awake = false;
  const float looseSpeed = restSpeed * looseFactor, looseSpin = restSpin * looseFactor;
  for (const ObjectRef<Rigidbody>& ref : bones_) {
    Rigidbody* rb = ref.get();
    // Sleeping bones count neither as motion nor in the mean; if no bone is left, the body is
    // Asleep.
    if (!rb || rb->isKinematic() || rb->IsSleeping()) continue;
    awake = true;
    const float speed = rb->velocity().magnitude(), spin = rb->angularVelocity().magnitude();
    // With the defaults the bounds are 0.9 for speed and 30 for spin, and one bone past either
    // settles the answer.
    if (speed > looseSpeed || spin > looseSpin) return Motion::Moving;
    mass += rb->mass();
    weighted += rb->mass() * speed;
  }
  if (!awake) return Motion::Asleep;
  // Mass 4 at 0.8 and mass 16 at 0.1 average 0.24, which is Still under 0.3 although the light
  // bone is faster.
  return mass > 0.0f && weighted / mass > restSpeed ? Motion::Slowing : Motion::Still;
}

void RagdollRest::Rest() {
  for (const ObjectRef<Rigidbody>& ref : bones_)
    if (Rigidbody* rb = ref.get(); rb && !rb->isKinematic()) rb->Sleep();
  still_ = 0.0f;
  Settling(false);
}

void RagdollRest::FixedUpdate() {
  const Motion motion = Measure();
  if (motion == Motion::Asleep) {
    still_ = 0.0f;
    Settling(false);
    return;
  }
  Settling(true);
  auto& settling = SettlingBodies();
  // With a cap of 3, a fourth body lets the front one rest early; a cap below 1 counts as 1.
  const bool overCap = static_cast<int>(settling.size()) > std::max(1, maxSettling) && settling.front() == this;
  if (overCap && motion != Motion::Moving) {
    Rest();
    return;
  }
  if (motion != Motion::Still) {
    // Stillness must be unbroken, so any faster step restarts the count.
    still_ = 0.0f;
    return;
  }
  still_ += Time::fixedDeltaTime;
  // At a fixed step of 0.02 s, the default 0.25 s is reached on the 13th still step.
  if (still_ < restTime) return;
  // Bodies lying on each other sleep together, or the one still awake wakes the other again.
  std::vector<RagdollRest*> alongside;
  // Gathered before any Rest call, because Rest erases from the list this loop walks. The others
  // rest whatever their own count has reached.
  for (RagdollRest* other : settling)
    if (other != this && other->Measure() == Motion::Still) alongside.push_back(other);
  Rest();
  for (RagdollRest* other : alongside) other->Rest();
}

}  // namespace sl::game
