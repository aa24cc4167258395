/*
 * Swaps the window's buffers each Render, first passing on a changed vertical sync setting.
 */
#include "engine/render/FramePresenter.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Window.h"

namespace sl {

void FramePresenter::Render() {
  if (!window_) return;
  const int wanted = Application::instance().vSyncCount();
  if (wanted != swapInterval_) {
    if (!window_->SetSwapInterval(wanted))
      Debug::LogWarning("vertical sync " + std::to_string(wanted) + " is not available here");
    // Stored even when refused, so the warning comes once per change and not every frame.
    swapInterval_ = wanted;
  }
  window_->SwapBuffers();
}

}  // namespace sl
