#pragma once
// Polls the window's events at the start of each frame (order -100, before input reads them),
// quits the application when the window closes, and pauses it while the window is in the
// background (unfocused or minimised: the store is flushed, components hear OnApplicationPause).
#include <memory>

#include "engine/core/Subsystem.h"

namespace sl {

class Window;

class WindowEventPump : public Subsystem {
 public:
  explicit WindowEventPump(std::shared_ptr<Window> window) : window_(std::move(window)) {}
  int order() const override { return -100; }
  void BeginFrame() override;

 private:
  std::shared_ptr<Window> window_;
  bool background_ = false;
};

}  // namespace sl
