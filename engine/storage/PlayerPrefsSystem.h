#pragma once
// Ties the saved settings to the frame loop: commits the frame's writes at its end, flushes on
// pause and quit, and folds the log into the file at scene loads.
#include "engine/core/Subsystem.h"

namespace sl {

class PlayerPrefsSystem : public Subsystem {
 public:
  PlayerPrefsSystem();
  ~PlayerPrefsSystem() override;
  PlayerPrefsSystem(const PlayerPrefsSystem&) = delete;
  PlayerPrefsSystem& operator=(const PlayerPrefsSystem&) = delete;

  // Last among the end-of-frame work, so that writes made there go with this frame.
  int order() const override { return 1000; }
  void EndFrame() override;
  void OnSceneLoaded(Scene& scene) override;
  void OnPause(bool paused) override;
  void OnQuit() override;

  // True while an instance is part of the running Application.
  static bool attached();
};

}  // namespace sl
