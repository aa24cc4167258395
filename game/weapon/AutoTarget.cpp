/*
 * Decides where a character walks by writing `target` on the AICharacterControl beside it, which
 * calls targetAuto back on arrival. The role flags are tested in the order Civil, UFO, Police, and
 * the first one set decides. Awake has to find the walker before Start can give it a destination.
 */
#include "game/weapon/AutoTarget.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/weapon/AICharacterControl.h"

namespace sl::game {

void AutoTarget::Reflect(TypeBuilder<AutoTarget>& t) {
  t.Field("autotarget", &AutoTarget::autotarget)
      .Field("Zombie", &AutoTarget::Zombie)
      .Field("UFO", &AutoTarget::UFO)
      .Field("Civil", &AutoTarget::Civil)
      .Field("Police", &AutoTarget::Police)
      .Field("aiCharacterControl", &AutoTarget::aiCharacterControl)
      .Field("Offset", &AutoTarget::Offset)
      .Field("Target", &AutoTarget::Target)
      .Field("anim", &AutoTarget::anim)
      .Field("chest", &AutoTarget::chest)
      .Field("chest_Bool", &AutoTarget::chest_Bool)
      .Method("targetAuto", &AutoTarget::targetAuto)
      .Method("UfoRun", &AutoTarget::UfoRun)
      .Method("SetTargetUfo", &AutoTarget::SetTargetUfo);
}

void AutoTarget::Awake() {
  aiCharacterControl = GetComponent<AICharacterControl>();
  if (Police) {
    anim = GetComponentInChildren<Animator>();
    if (Animator* a = anim.get()) chest = a->GetBoneTransform(HumanBodyBones::Chest);
  }
}

Transform* AutoTarget::RandomWanderPoint() const {
  int count = static_cast<int>(autotarget.size());
  // Entry 0 is not a wander point, so a list of one has nothing to draw from. The upper bound of
  // Range is exclusive: with 4 entries the draw is 1, 2 or 3, and the same point may come up twice
  // running.
  if (count < 2) return nullptr;
  return autotarget[static_cast<size_t>(Random::Range(1, count))].get();
}

void AutoTarget::Start() {
  AICharacterControl* walker = aiCharacterControl.get();
  if (Civil) {
    if (Transform* p = RandomWanderPoint(); p && walker) walker->target = p;
  } else if (!autotarget.empty()) {
    Target = autotarget[0];
    if (walker) walker->target = autotarget[0];
  }
}

void AutoTarget::targetAuto() {
  if (Civil) {
    if (Transform* p = RandomWanderPoint(); p && aiCharacterControl) aiCharacterControl->target = p;
  } else if (UFO) {
    // The walker calls in every frame while it stands at the point; without this check each of
    // those frames would queue another run.
    if (!IsInvoking("UfoRun")) Invoke("UfoRun", kUfoRunDelay);
  } else if (Police) {
    // No method of this class clears it again, so from the first arrival on the chest keeps
    // following Target.
    chest_Bool = true;
  }
}

void AutoTarget::UfoRun() {
  if (Transform* p = RandomWanderPoint(); p && aiCharacterControl) aiCharacterControl->target = p;
}

void AutoTarget::SetTargetUfo(bool zombi) {
  AICharacterControl* walker = aiCharacterControl.get();
  if (!walker) return;
  if (!autotarget.empty()) walker->SetTargetUfo(autotarget[0].get());
  walker->Zombi = zombi;
  // With zombi true the walker no longer calls targetAuto, so the character stays at entry 0. With
  // false it becomes a civilian and wanders on after arriving. Police may stay set, but the other
  // two flags are tested before it.
  UFO = Zombie = zombi;
  Civil = !zombi;
  if (NavMeshAgent* a = walker->agent.get()) a->stoppingDistance = kUfoStoppingDistance;
}

void AutoTarget::LateUpdate() {
  Transform* c = chest.get();
  Transform* t = Target.get();
  if (!chest_Bool || !c || !t) return;
  c->LookAt(t->position());
  c->SetRotation(c->rotation() * Quaternion::Euler(Offset));
}

}  // namespace sl::game
