/*
 * Only registers the three text fields by name, so that content can set them.
 */
#include "game/mission/Idle.h"

#include "engine/ui/Text.h"

namespace sl::game {

void Idle::Reflect(TypeBuilder<Idle>& t) {
  t.Field("countEnemy", &Idle::countEnemy);
  t.Field("IdleText", &Idle::IdleText);
  t.Field("additionalText", &Idle::additionalText);
}

}  // namespace sl::game
