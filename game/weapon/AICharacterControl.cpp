/*
 * Steers the navigation agent to `target` every frame and, once within the stopping distance,
 * calls targetAuto on the AutoTarget beside it. AutoTarget may answer by writing a new `target`
 * here, so the two components form a loop of walking, arriving and asking. Awake looks up only the
 * references that are still empty.
 */
#include "game/weapon/AICharacterControl.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/weapon/AutoTarget.h"

namespace sl::game {

void AICharacterControl::Reflect(TypeBuilder<AICharacterControl>& t) {
  t.Field("agent", &AICharacterControl::agent)
      .Field("target", &AICharacterControl::target)
      .Field("Zombi", &AICharacterControl::Zombi)
      .Field("animator", &AICharacterControl::animator)
      .Field("setSpeed", &AICharacterControl::setSpeed)
      .Method("SetTargetUfo", &AICharacterControl::SetTargetUfo)
      .Method("SetTarget", &AICharacterControl::SetTarget);
}

void AICharacterControl::Awake() {
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!animator) animator = GetComponentInChildren<Animator>();
}

void AICharacterControl::SetTargetUfo(Transform* t) {
  target = t;
  if (NavMeshAgent* a = agent.get()) a->speed = kUfoRunSpeed;
}

void AICharacterControl::Update() {
  NavMeshAgent* a = agent.get();
  Transform* t = target.get();
  // Cleared before the early returns, so a missing target or a refused destination reads as not
  // arrived.
  arrived_ = false;
  if (!a || !a->isActiveAndEnabled() || !t) return;
  if (!a->SetDestination(t->position())) return;
  if (Animator* an = animator.get(); setSpeed && an && an->HasParameter("Speed")) an->SetFloat("Speed", a->velocity().magnitude());
  if (a->remainingDistance() > a->stoppingDistance) return;
  arrived_ = true;
  // Reached in each frame the agent stays within range, not just once, so targetAuto has to bear
  // repeated calls.
  if (!Zombi)
    if (AutoTarget* at = GetComponent<AutoTarget>()) at->targetAuto();
}

}  // namespace sl::game
