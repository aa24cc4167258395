/*
 * Opens the SDL window with its OpenGL context, keeps its size and state current from events, and
 * tears both down. Only one window can be open at a time, recorded in gMain, and a failed Open
 * undoes the steps it had taken. PollEvents updates the window's own state and Screen before it
 * passes an event to the hooks, so a hook sees the new size.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/GLContextState.h"
#include "engine/render/Screen.h"

namespace sl {

namespace {
// Does not own the window: the shared pointer from Open does, and the destructor clears this.
Window* gMain = nullptr;
}  // namespace

Window* Window::main() { return gMain; }

std::shared_ptr<Window> Window::Open(const WindowSettings& s, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  if (gMain) return fail("a window is already open");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int w = s.width < 1 ? 1 : s.width, h = s.height < 1 ? 1 : s.height;
  SDL_Window* win = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    // Copied before the cleanup, since further SDL calls may replace the error text.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_GL_MakeCurrent(win, ctx);
  // Checks the version the driver really gave, with 3.3 reported as 33. The query needs a current
  // context, hence the call above.
  if (epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("OpenGL 3.3 is not available");
  }
  SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);

  // The constructor is private, so make_shared cannot be used here.
  std::shared_ptr<Window> out(new Window());
  out->window_ = win;
  out->context_ = ctx;
  // On a high-DPI display the drawable can be larger than the size asked for: 1280 x 720 at a
  // scale of 2 gives 2560 x 1440 pixels.
  SDL_GL_GetDrawableSize(win, &out->width_, &out->height_);
  Screen::SetSize(out->width_, out->height_);
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(win), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
  GLContextState::Opened();
  gMain = out.get();
  return out;
}

Window::~Window() {
  if (gMain == this) gMain = nullptr;
  GLContextState::Closed();
  // The context goes before its window, and the subsystems that Open started are released after
  // both.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last user of SDL shuts it down entirely.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

std::string Window::glVersion() const {
  // glGetString can return null, for example without a current context, and a std::string must not
  // be built from null.
  const GLubyte* v = glGetString(GL_VERSION);
  return v ? reinterpret_cast<const char*>(v) : "";
}

std::string Window::glRenderer() const {
  const GLubyte* v = glGetString(GL_RENDERER);
  return v ? reinterpret_cast<const char*>(v) : "";
}

int Window::AddEventHook(EventHook hook) {
  // Ids count up and are not reused, so an old id cannot remove a later hook.
  int id = nextHook_++;
  hooks_.emplace_back(id, std::move(hook));
  return id;
}

void Window::RemoveEventHook(int id) {
  for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
    if (it->first == id) {
      hooks_.erase(it);
      return;
    }
}

bool Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Nothing here clears the flag again, so once it is set each later call returns false too.
    if (e.type == SDL_QUIT) closeRequested_ = true;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) minimised_ = true;
    if (e.type == SDL_APP_DIDENTERFOREGROUND) minimised_ = false;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) lostFocus_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) lostFocus_ = false;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) minimised_ = false;
      // One resize can raise both events; the second merely reads the same size again.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
        Screen::SetSize(width_, height_);
      }
    }
    // A hook may remove itself; walk a copy.
    auto hooks = hooks_;
    // Because of the copy, a hook removed by an earlier one still gets this event, and a hook
    // added now starts with the next.
    for (auto& [id, hook] : hooks) hook(&e);
  }
  return !closeRequested_;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool Window::SetSwapInterval(int refreshes) { return SDL_GL_SetSwapInterval(refreshes) == 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str()); }

}  // namespace sl
