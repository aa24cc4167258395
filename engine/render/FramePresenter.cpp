#include "engine/render/FramePresenter.h"

#include "engine/render/Window.h"

namespace sl {

void FramePresenter::Render() {
  if (window_) window_->SwapBuffers();
}

}  // namespace sl
