/*
 * Starts Dear ImGui on an SDL window and its OpenGL context, passes it events and brackets each
 * frame. BeginFrame and EndFrame use the painter unchecked, so they need an Init that returned
 * true and no Shutdown since. The ready flags record how far Init came, which lets Shutdown also
 * clean up a start that failed halfway.
 */
#include "engine/ui/ImGuiBackend.h"

#include <SDL.h>
#include <imgui.h>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/ImGuiPainter.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiTextures.h"

namespace sl {

ImGuiBackend::ImGuiBackend() = default;
ImGuiBackend::~ImGuiBackend() { Shutdown(); }

bool ImGuiBackend::Init(void* sdlWindow, void* glContext) {
  if (!sdlWindow || !glContext) {
    Debug::LogError("UI: no window to draw into");
    return false;
  }
  IMGUI_CHECKVERSION();
  // The fonts are the run's shared atlas, the one text is measured with.
  ImGuiContext* ctx = ImGui::CreateContext(UiFonts::Atlas());
  context_ = ctx;
  window_ = sdlWindow;
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from using its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext)) {
    Debug::LogError("UI: ImGui could not start on the SDL window");
    Shutdown();
    return false;
  }
  sdlReady_ = true;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Debug::LogError("UI: ImGui could not start on the OpenGL context");
    Shutdown();
    return false;
  }
  glReady_ = true;
  textures_ = std::make_unique<UiTextures>();
  painter_ = std::make_unique<ImGuiPainter>(*textures_);
  return true;
}

void ImGuiBackend::Shutdown() {
  // Makes a second call harmless, such as the destructor's after an explicit Shutdown.
  if (!context_) return;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  // Teardown runs in reverse of Init: the painter was built on the textures, so it goes before
  // them, and both backends must end while the ImGui context still exists.
  if (textures_) textures_->Clear();
  painter_.reset();
  textures_.reset();
  if (glReady_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlReady_) ImGui_ImplSDL2_Shutdown();
  glReady_ = sdlReady_ = false;
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
  context_ = nullptr;
}

void ImGuiBackend::ProcessEvent(const void* ev) {
  if (!context_ || !ev) return;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(ev));
}

UiPainter& ImGuiBackend::BeginFrame() {
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // The background list is drawn behind ImGui's own windows. Both heights are passed because the
  // painter scales from screen pixels to ImGui's display units.
  painter_->Begin(ImGui::GetBackgroundDrawList(), ImGui::GetIO().DisplaySize.y,
                  static_cast<float>(Input::screenHeight()));
  return *painter_;
}

void ImGuiBackend::EndFrame() {
  painter_->End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sl
