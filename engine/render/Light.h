#pragma once
// A directional light (the sun): it shines along its transform's forward.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sl {

class Light : public Component {
  SL_OBJECT(Light, Component)

 public:
  Color color = Color::white;
  float intensity = 1.0f;  // >= 0

  void Awake() override;
};

}  // namespace sl
