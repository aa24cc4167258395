#include "engine/render/WindowEventPump.h"

#include "engine/core/Application.h"
#include "engine/render/Window.h"

namespace sl {

void WindowEventPump::BeginFrame() {
  if (window_ && !window_->PollEvents()) Application::Quit();
}

}  // namespace sl
