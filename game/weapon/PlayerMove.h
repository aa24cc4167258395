#pragma once
// Moves an object with the "Horizontal" and "Vertical" axes, relative to the world or to the
// main camera's view of it, optionally facing where it goes; Space and Return run bound actions.
#include "engine/content/MethodBinding.h"
#include "engine/core/Component.h"

namespace sl::game {

class PlayerMove : public Component {
  SL_OBJECT(PlayerMove, Component)

 public:
  float speed = 5.0f;            // [Units: world per second]
  bool worldDirection = false;   // input relative to world forward, else to the camera's view
  bool rotatePlayer = true;      // face the move
  MethodBinding spaceAction;     // run on Space (when set)
  MethodBinding enterAction;     // run on Return (when set)

  void Update() override;
};

}  // namespace sl::game
