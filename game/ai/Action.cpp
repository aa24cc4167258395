/*
 * The base action reflects no fields; derived actions list their own.
 */
#include "game/ai/Action.h"

namespace sl::game {

void Action::Reflect(TypeBuilder<Action>&) {}

}  // namespace sl::game
