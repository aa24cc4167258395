/*
 * Switches the referenced animator off when this component is disabled; nothing here switches it
 * on again.
 */
#include "game/scenes/StartBtAniFalse.h"

#include "engine/animation/Animator.h"

namespace sl::game {

void StartBtAniFalse::Reflect(TypeBuilder<StartBtAniFalse>& t) { t.Field("_animator", &StartBtAniFalse::_animator); }

void StartBtAniFalse::OnDisable() {
  if (Animator* a = _animator.get()) a->SetEnabled(false);
}

}  // namespace sl::game
