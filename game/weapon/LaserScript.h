#pragma once
// A laser line from the object along the world forward axis (whatever the object's rotation),
// laserMaxLength long or up to the first thing it touches.
#include "engine/core/Component.h"

namespace sl {
class LineRenderer;
}

namespace sl::game {

class LaserScript : public Component {
  SL_OBJECT(LaserScript, Component)

 public:
  ObjectRef<LineRenderer> laserLineRenderer;  // two points, world space
  float laserWidth = 0.1f;                    // [Units: world]
  float laserMaxLength = 5.0f;                // [Units: world]

  void Start() override;
  void Update() override;
};

}  // namespace sl::game
