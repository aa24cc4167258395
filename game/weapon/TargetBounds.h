#pragma once
// What a camera frames when it is given a target: the world bounds of the enabled renderers
// on and under the target, else a 2 m box centred on it.
#include "engine/math/Bounds.h"

namespace sl {
class Transform;
}

namespace sl::game {

class TargetBounds {
 public:
  static constexpr float kFallbackSize = 2.0f;  // box edge without renderers [Units: m]

  static Bounds Of(const Transform* target);
};

}  // namespace sl::game
