#pragma once
// The three texts of one start-panel objective line. No behaviour of its own.
#include "engine/core/Component.h"

namespace sl {
class Text;
}

namespace sl::game {

class Idle : public Component {
  SL_OBJECT(Idle, Component)

 public:
  ObjectRef<Text> countEnemy;      // "X5", or "48s" for the time limit
  ObjectRef<Text> IdleText;        // the objective
  ObjectRef<Text> additionalText;  // the hint below it
};

}  // namespace sl::game
