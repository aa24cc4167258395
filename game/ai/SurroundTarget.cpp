/*
 * Spreads walkers round a shared target instead of letting them crowd at one point. Once the
 * walker has arrived at its fixed target, it gets a place object parented to that target and walks
 * there, so the place moves along with the target. From then on Update counts the time spent at
 * the place, shifts the place round the circle at intervals and turns the walker to face the
 * target. The component owns the place object and destroys it with itself.
 */
#include "game/ai/SurroundTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/AutoTarget.h"

namespace sl::game {

void SurroundTarget::Reflect(TypeBuilder<SurroundTarget>& t) {
  t.Field("radius", &SurroundTarget::radius)
      .Field("faceTarget", &SurroundTarget::faceTarget)
      .Field("shuffle", &SurroundTarget::shuffle);
}

void SurroundTarget::Awake() {
  walker_ = GetComponent<AICharacterControl>();
  steer_ = GetComponent<AutoTarget>();
}

void SurroundTarget::OnDestroy() {
  if (GameObject* p = place_.get()) Object::Destroy(p);
}

Transform* SurroundTarget::FixedTarget() const {
  const AutoTarget* s = steer_.get();
  return s && !s->autotarget.empty() ? s->autotarget[0].get() : nullptr;
}

void SurroundTarget::Update() {
  AICharacterControl* w = walker_.get();
  if (!w || !w->isActiveAndEnabled()) return;
  Transform* target = FixedTarget();
  if (!reached_) {
    // Arrival counts only while the walker is heading for the fixed target itself, not for some
    // other goal.
    if (target && w->arrived() && w->target.get() == target) {
      reached_ = true;
      TakePlace(target);
    }
    return;
  }
  // Time spent walking is not added to atPlace_.
  if (!target || !w->arrived()) return;
  atPlace_ += Time::deltaTime;
  if (shuffle > 0.0f && atPlace_ >= shuffle)
    if (GameObject* p = place_.get()) {
      yaw_ += kShuffleStep;
      p->transform()->SetLocalPosition(Place());
      atPlace_ = 0.0f;
    }
  if (!faceTarget) return;
  Vector3 to = target->position() - transform()->position();
  to.y = 0.0f;
  // Squared length: 1e-4 means closer than 0.01 units, where no usable direction is left to look
  // along.
  if (to.sqrMagnitude() < 1e-4f) return;
  transform()->SetRotation(
      Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(to), kTurnRate * Time::deltaTime));
}

Vector3 SurroundTarget::Place() const {
  float yaw = Mathf::Deg2Rad * yaw_;
  // Yaw 0 lies on the target's local z axis; yaw 90 with radius 2 gives (2, 0, 0).
  return Vector3{std::sin(yaw), 0.0f, std::cos(yaw)} * radius;
}

void SurroundTarget::TakePlace(Transform* target) {
  // Places are handed out round the target in turn, whoever comes.
  static int handedOut = 0;
  // The counter is shared by all walkers, so consecutive arrivals stand one golden-angle step
  // apart.
  yaw_ = kGoldenAngle * static_cast<float>(handedOut++);
  GameObject* place = GameObject::Create(gameObject()->name() + " Place", target);
  place->transform()->SetLocalPosition(Place());
  atPlace_ = 0.0f;
  place_ = place;
  if (AICharacterControl* w = walker_.get()) {
    w->SetTarget(place->transform());
    // It walks right up to its place, not to within its reach of the target.
    if (NavMeshAgent* a = w->agent.get()) a->stoppingDistance = std::min(a->stoppingDistance, kPlaceReach);
  }
}

}  // namespace sl::game
