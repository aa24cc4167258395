/*
 * Gives the marker component its reflection hook, which registers no fields.
 */
#include "game/mission/ManagerGame.h"

namespace sl::game {

void ManagerGame::Reflect(TypeBuilder<ManagerGame>&) {}

}  // namespace sl::game
