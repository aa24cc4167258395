/*
 * Compares gameMission with the current mission count on Awake and deactivates its object on a
 * mismatch; nothing here reactivates it.
 */
#include "game/ai/IgnoreNaviaqtor.h"

#include "engine/core/GameObject.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void IgnoreNaviaqtor::Reflect(TypeBuilder<IgnoreNaviaqtor>& t) {
  t.Field("gameMission", &IgnoreNaviaqtor::gameMission);
}

void IgnoreNaviaqtor::Awake() {
  if (gameMission != GameManager::MissionCount()) gameObject()->SetActive(false);
}

}  // namespace sl::game
