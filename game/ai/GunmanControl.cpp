#include "game/ai/GunmanControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "game/ai/AiSceneLinks.h"
#include "game/ai/StateController.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/AutoTarget.h"

namespace sl::game {

void GunmanControl::Reflect(TypeBuilder<GunmanControl>& t) {
  t.Field("guardRadius", &GunmanControl::guardRadius)
      .Field("reached", &GunmanControl::reached)
      .Field("fighting", &GunmanControl::fighting);
}

void GunmanControl::Awake() {
  controller_ = GetComponent<StateController>();
  walker_ = GetComponent<AICharacterControl>();
  steer_ = GetComponent<AutoTarget>();
  // The player is his enemy as a soldier's: the spawn gives him a hostage, not a foe.
  if (StateController* c = controller_.get(); c && !c->aimTarget) c->aimTarget = AiSceneLinks::Player();
}

void GunmanControl::Start() {
  if (StateController* c = controller_.get()) startState_ = c->currentState;
}

void GunmanControl::OnDestroy() {
  if (GameObject* spot = guardSpot_.get()) Object::Destroy(spot);
}

bool GunmanControl::HeadingForTarget() const {
  const AICharacterControl* w = walker_.get();
  const AutoTarget* s = steer_.get();
  return w && s && !s->autotarget.empty() && w->target.get() && w->target.get() == s->autotarget[0].get();
}

void GunmanControl::Update() {
  if (fighting) return;
  StateController* c = controller_.get();
  if (c && c->currentState != startState_) {
    StartFighting();
    return;
  }
  AICharacterControl* w = walker_.get();
  if (reached || !w || !w->arrived() || !HeadingForTarget()) return;
  reached = true;
  AiSceneLinks::QorxmaqStart();
  TakeGuardPlace(w->target.get());
}

void GunmanControl::StartFighting() {
  fighting = true;
  if (AICharacterControl* w = walker_.get()) w->SetEnabled(false);
  if (AutoTarget* s = steer_.get()) s->SetEnabled(false);
}

void GunmanControl::TakeGuardPlace(Transform* target) {
  const Vector3 centre = target->position();
  Vector3 away = transform()->position() - centre;
  away.y = 0.0f;
  if (away.magnitude() >= guardRadius) return;
  if (away.magnitude() < kSameSpot) {
    // Gunmen put down at the target itself fan out, each a golden angle on from the last.
    static int fanned = 0;
    float yaw = Mathf::Deg2Rad * kGoldenAngle * static_cast<float>(fanned++);
    away = {std::sin(yaw), 0.0f, std::cos(yaw)};
  }
  Vector3 spot = centre + away.normalized() * guardRadius;
  NavMeshHit hit;
  if (NavMesh::SamplePosition(spot, hit, kSpotSearch, NavMesh::AllAreas)) spot = hit.position;
  GameObject* place = GameObject::Create(gameObject()->name() + " Guard Place");
  place->transform()->SetPosition(spot);
  guardSpot_ = place;
  if (AICharacterControl* w = walker_.get()) w->SetTarget(place->transform());
}

}  // namespace sl::game
