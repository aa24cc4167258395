/*
 * Looks the tagged objects up afresh on each call; nothing is kept here.
 */
#include "game/links/GameController.h"

namespace sl::game {

std::vector<GameObject*> GameController::Objects() { return GameObject::FindGameObjectsWithTag(kTag); }

}  // namespace sl::game
