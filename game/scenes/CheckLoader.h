#pragma once
// Sends a scene opened without the persistent objects of the start-up scene back to it.
#include "engine/core/Component.h"

namespace sl::game {

class CheckLoader : public Component {
  SL_OBJECT(CheckLoader, Component)

 public:
  void Awake() override;
};

}  // namespace sl::game
