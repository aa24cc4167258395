#include "engine/render/WindowEventPump.h"

#include "engine/core/Application.h"
#include "engine/render/Window.h"

namespace sl {

void WindowEventPump::BeginFrame() {
  if (!window_) return;
  if (!window_->PollEvents()) Application::Quit();
  // Only on a change: other pauses (a full-screen ad) are not undone here.
  const bool background = window_->inBackground();
  if (background != background_ && Application::exists()) Application::instance().SetPaused(background);
  background_ = background;
}

}  // namespace sl
