/*
 * Hands a gunman over from his scripted walk to his fighting state machine. Update advances
 * through flags that are not reset here: started lets him walk, reached reports his arrival once,
 * and fighting ends the walk for good. The alert test comes before the walking steps, so an alert
 * takes over at whatever stage he is.
 */
#include "game/ai/GunmanControl.h"

#include "engine/core/GameObject.h"
#include "game/ai/MissionEvents.h"
#include "game/ai/StateController.h"
#include "game/ai/SurroundTarget.h"
#include "game/weapon/AICharacterControl.h"
#include "game/links/GameController.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/LevelControl.h"

namespace sl::game {

void GunmanControl::Reflect(TypeBuilder<GunmanControl>& t) {
  t.Field("started", &GunmanControl::started)
      .Field("reached", &GunmanControl::reached)
      .Field("fighting", &GunmanControl::fighting);
}

void GunmanControl::Awake() {
  controller_ = GetComponent<StateController>();
  walker_ = GetComponent<AICharacterControl>();
  steer_ = GetComponent<AutoTarget>();
  surround_ = GetComponent<SurroundTarget>();
  // The player is his enemy as a soldier's: the spawn gives him a hostage, not a foe.
  if (StateController* c = controller_.get(); c && !c->aimTarget)
    if (LevelControl* level = GameController::Get<LevelControl>())
      if (GameObject* player = level->player()) c->aimTarget = player->transform();
}

void GunmanControl::Start() {
  // Kept for comparison in Update, where a departure from this state counts as an alert.
  if (StateController* c = controller_.get()) startState_ = c->currentState;
  if (AICharacterControl* w = walker_.get(); w && !started) w->SetEnabled(false);
}

void GunmanControl::Update() {
  if (fighting) return;
  StateController* c = controller_.get();
  if (c && c->currentState != startState_) {
    StartFighting();
    return;
  }
  AICharacterControl* w = walker_.get();
  if (!started) {
    // The player's object being active is the sign that he is in position; until then the walker
    // stays off.
    Transform* player = c ? c->aimTarget.get() : nullptr;
    if (!player || !player->gameObject()->activeInHierarchy()) return;
    started = true;
    if (w) w->SetEnabled(true);
  }
  if (reached) return;
  const AutoTarget* s = steer_.get();
  Transform* hostage = s && !s->autotarget.empty() ? s->autotarget[0].get() : nullptr;
  // With a SurroundTarget its answer alone decides. Otherwise the walker must have arrived while
  // aimed at the hostage, so reaching some other target does not count.
  bool there = surround_ ? surround_->reached() : w && hostage && w->arrived() && w->target.get() == hostage;
  if (!there) return;
  // Set before the call so that the director is told once.
  reached = true;
  if (MissionEvents* director = GameController::Get<MissionEvents>()) director->QorxmaqStart();
}

void GunmanControl::StartFighting() {
  fighting = true;
  // Walker, steering and guard placing are switched off together, so that none of them competes
  // with the state machine for his movement.
  if (AICharacterControl* w = walker_.get()) w->SetEnabled(false);
  if (AutoTarget* s = steer_.get()) s->SetEnabled(false);
  if (SurroundTarget* r = surround_.get()) r->SetEnabled(false);
}

}  // namespace sl::game
