#include "game/ai/LookCordinat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sl::game {

void LookCordinat::Reflect(TypeBuilder<LookCordinat>& t) {
  t.Field("target", &LookCordinat::target)
      .Field("targetX", &LookCordinat::targetX)
      .Field("targetY", &LookCordinat::targetY)
      .Field("StaticRotY", &LookCordinat::StaticRotY)
      .Field("StaticRotX", &LookCordinat::StaticRotX);
}

void LookCordinat::Awake() {
  Transform* y = targetY.get();
  Transform* x = targetX.get();
  if (y) StaticRotY = y->localRotation();
  if (x) StaticRotX = x->localRotation();
  Transform* aim = target.get();
  if (!aim) return;
  // The turning part goes first, so that a tilting part below it tilts in its new frame. Each
  // part takes one Euler angle of its look rotation and keeps the other two of its own, which
  // aims it exactly (mixing raw quaternion components would not).
  if (y) {
    y->LookAt(aim->position());
    Vector3 look = y->localEulerAngles(), kept = StaticRotY.eulerAngles();
    y->SetLocalRotation(Quaternion::Euler(kept.x, look.y, kept.z));
  }
  if (x) {
    x->LookAt(aim->position());
    Vector3 look = x->localEulerAngles(), kept = StaticRotX.eulerAngles();
    x->SetLocalRotation(Quaternion::Euler(look.x, kept.y, kept.z));
  }
}

}  // namespace sl::game
