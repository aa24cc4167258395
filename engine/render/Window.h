#pragma once
// The game's one window: SDL2 with an OpenGL 3.3 core context (through libepoxy). Screen UI
// and input reach SDL through sdlWindow(), glContext() and event hooks; no SDL type appears here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

struct WindowSettings {
  std::string title = "Scopeline";
  int width = 1280;  // pixels, >= 1
  int height = 720;  // pixels, >= 1
  bool vsync = false;
  bool resizable = true;
  bool hidden = false;
};

class Window {
 public:
  using EventHook = std::function<void(const void* sdlEvent)>;  // the argument is an SDL_Event*

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its context and makes it the main window; nullptr (and the reason in
  // error) when there is no display or no OpenGL 3.3.
  static std::shared_ptr<Window> Open(const WindowSettings& settings, std::string* error = nullptr);
  // The open window, or nullptr (headless).
  static Window* main();

  void* sdlWindow() const { return window_; }   // SDL_Window*
  void* glContext() const { return context_; }  // SDL_GLContext
  // The drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // For ImGui's OpenGL backend.
  static const char* glslVersion() { return "#version 330 core"; }
  std::string glVersion() const;
  std::string glRenderer() const;

  // Every polled event goes to each hook in the order they were added. Returns an id.
  int AddEventHook(EventHook hook);
  void RemoveEventHook(int id);
  // Handles pending events; false once the window was closed or the app asked to quit.
  bool PollEvents();
  bool closeRequested() const { return closeRequested_; }
  // The window is in the background: it lost the focus or was minimised (an app sent away).
  bool inBackground() const { return lostFocus_ || minimised_; }
  void SwapBuffers();
  // Swaps wait for this many display refreshes (0: none); false when the driver refuses.
  bool SetSwapInterval(int refreshes);
  void SetTitle(const std::string& title);

 private:
  Window() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool closeRequested_ = false;
  bool lostFocus_ = false;
  bool minimised_ = false;
  std::vector<std::pair<int, EventHook>> hooks_;
  int nextHook_ = 1;
};

}  // namespace sl
