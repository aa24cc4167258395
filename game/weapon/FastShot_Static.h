#pragma once
// Holds whether the in-game fire button latches (toggle mode): on when fast shoot is off in the
// saved settings ("ToggleMod" = 1 means fast shoot, the default).
#include "engine/core/Component.h"

namespace sl::game {

class FastShot_Static : public Component {
  SL_OBJECT(FastShot_Static, Component)

 public:
  bool _toggle = false;  // the fire button latches

  // Reads the saved setting into _toggle.
  void Refresh();
  void Awake() override;
  void Start() override;
};

}  // namespace sl::game
