#pragma once
// Turns the scene's sky for the mission: before the first frame the sky material's "_Rotation"
// takes the entry of the saved mission number (0 before the first mission is set up, then 1 to 8).
#include <vector>

#include "engine/core/Component.h"

namespace sl::game {

class SkyBoxRotation : public Component {
  SL_OBJECT(SkyBoxRotation, Component)

 public:
  std::vector<float> SkyRotate;  // by mission number [Units: degrees]

  void Start() override;
};

}  // namespace sl::game
