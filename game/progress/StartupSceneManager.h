#pragma once
// The start-up scene's object: writes the first-run defaults once, then loads the next scene.
#include <string>

#include "engine/core/Component.h"

namespace sl::game {

class StartupSceneManager : public Component {
  SL_OBJECT(StartupSceneManager, Component)

 public:
  std::string NextLevel;  // scene loaded before the first frame

  void Awake() override;
  void Start() override;

  // The first-run writes, in order; "FIRSTTIMEOPENING" = 0 is written last.
  static void FirstRunSetup();
};

}  // namespace sl::game
