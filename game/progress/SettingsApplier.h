#pragma once
// Hands the player's settings that the engine keeps to the engine at the start of every frame
// (before input is read): the touch controls' layout (left hand, size, opacity) and the frame
// pacing (frame cap, vertical sync). The store is the one truth, so a setting written by any
// panel, switch or tool applies from the next frame, and one the engine was told otherwise
// (the ad controller asks for 60 frames without vertical sync) is put back.
#include "engine/core/Subsystem.h"

namespace sl {
class Application;
}

namespace sl::game {

class SettingsApplier : public Subsystem {
 public:
  int order() const override { return -60; }
  void BeginFrame() override;

  // Installs the applier into app (once) and applies the settings at once.
  static void Install(Application& app);
  // The two steps, for callers that cannot wait for the next frame.
  static void ApplyTouchLayout();
  static void ApplyFramePacing();
};

}  // namespace sl::game
