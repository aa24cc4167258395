/*
 * Finds the chest bone once in Start, then aims it anew in each LateUpdate while both bone and
 * target exist.
 */
#include "game/weapon/AimScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace sl::game {

void AimScript::Reflect(TypeBuilder<AimScript>& t) {
  t.Field("Target", &AimScript::Target)
      .Field("Offset", &AimScript::Offset)
      .Field("anim", &AimScript::anim)
      .Field("chest", &AimScript::chest);
}

void AimScript::Start() {
  anim = GetComponentInChildren<Animator>();
  if (Animator* a = anim.get()) chest = a->GetBoneTransform(HumanBodyBones::Chest);
}

void AimScript::LateUpdate() {
  Transform* c = chest.get();
  Transform* t = Target.get();
  if (!c || !t) return;
  c->LookAt(t->position());
  // LookAt has just set the rotation afresh, so Offset is added once per frame and does not pile
  // up.
  c->SetRotation(c->rotation() * Quaternion::Euler(Offset));
}

}  // namespace sl::game
