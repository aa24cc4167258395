#pragma once
// Copies FastShot_Static's toggle flag (read afresh from the saved settings) into an on-screen
// button's toggle mode before its first frame and every time it is enabled.
#include "engine/core/Component.h"

namespace sl {
class TouchButton;
}

namespace sl::game {

class FastShot_Static;

class FastShot_Dynamic : public Component {
  SL_OBJECT(FastShot_Dynamic, Component)

 public:
  ObjectRef<FastShot_Static> _FastShot_Static;  // where the flag comes from
  ObjectRef<TouchButton> _tocuhButton;          // the button whose toggle mode is set

  void Apply();
  void OnEnable() override;
  void Start() override;
};

}  // namespace sl::game
