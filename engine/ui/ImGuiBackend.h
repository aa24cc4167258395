#pragma once
// Dear ImGui on the window's GL context: its context, the DejaVu fonts, the SDL2 and OpenGL 3
// backends, and a painter that draws the UI primitives for one frame.
#include <memory>

namespace sl {

class ImGuiPainter;
class UiPainter;
class UiTextures;

class ImGuiBackend {
 public:
  ImGuiBackend();
  ~ImGuiBackend();
  ImGuiBackend(const ImGuiBackend&) = delete;
  ImGuiBackend& operator=(const ImGuiBackend&) = delete;

  // false with an error logged when ImGui cannot start on this window.
  bool Init(void* sdlWindow, void* glContext);
  void Shutdown();
  void ProcessEvent(const void* sdlEvent);
  // Starts a frame; the painter draws into it until EndFrame renders it.
  UiPainter& BeginFrame();
  void EndFrame();

 private:
  void* context_ = nullptr;  // ImGuiContext*
  void* window_ = nullptr;
  bool sdlReady_ = false;
  bool glReady_ = false;
  std::unique_ptr<UiTextures> textures_;
  std::unique_ptr<ImGuiPainter> painter_;
};

}  // namespace sl
