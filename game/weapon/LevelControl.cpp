/*
 * Finds the PlayerCheck on the spawned player, answering nullptr when either is absent.
 */
#include "game/weapon/LevelControl.h"

#include "engine/core/GameObject.h"
#include "game/weapon/PlayerCheck.h"

namespace sl::game {

PlayerCheck* LevelControl::playerCheck() const {
  GameObject* p = player();
  return p ? p->GetComponent<PlayerCheck>() : nullptr;
}

}  // namespace sl::game
