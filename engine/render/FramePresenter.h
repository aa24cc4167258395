#pragma once
// Shows the drawn frame: swaps the window's buffers at the end of the Render phase (order
// 1000), after the cameras (0), screen UI (100) and screenshots (900), with the vertical sync
// the Application asks for.
#include <memory>

#include "engine/core/Subsystem.h"

namespace sl {

class Window;

class FramePresenter : public Subsystem {
 public:
  explicit FramePresenter(std::shared_ptr<Window> window) : window_(std::move(window)) {}
  int order() const override { return 1000; }
  void Render() override;

 private:
  std::shared_ptr<Window> window_;
  int swapInterval_ = -1;  // the vertical sync last handed to the window; -1: none yet
};

}  // namespace sl
