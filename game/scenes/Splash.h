#pragma once
// A splash scene: half a second after it starts, loads the next scene by name.
#include <string>

#include "engine/core/Component.h"

namespace sl::game {

class Splash : public Component {
  SL_OBJECT(Splash, Component)

 public:
  std::string NextLevel;  // the scene to load

  void Start() override;
  void NextLevelSplash();
};

}  // namespace sl::game
