#pragma once
// A marker component of a game mode's manager object; it has no behaviour.
#include "engine/core/Component.h"

namespace sl::game {

class ManagerGame : public Component {
  SL_OBJECT(ManagerGame, Component)
};

}  // namespace sl::game
