#include "engine/ui/ImGuiBackend.h"

#include <SDL.h>
#include <imgui.h>

#include <filesystem>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/ImGuiPainter.h"
#include "engine/ui/UiTextures.h"

namespace sl {

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes the font atlas holds; text is drawn from the nearest one at or above its size.
constexpr float kFontSizes[] = {18.0f, 36.0f, 72.0f};
// Basic Latin, Latin-1 and Latin Extended-A (Turkish letters among them).
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0};
}  // namespace

ImGuiBackend::ImGuiBackend() = default;
ImGuiBackend::~ImGuiBackend() { Shutdown(); }

bool ImGuiBackend::Init(void* sdlWindow, void* glContext) {
  if (!sdlWindow || !glContext) {
    Debug::LogError("UI: no window to draw into");
    return false;
  }
  IMGUI_CHECKVERSION();
  ImGuiContext* ctx = ImGui::CreateContext();
  context_ = ctx;
  window_ = sdlWindow;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

  FontSet fonts;
  bool haveFiles = std::filesystem::exists(kFont) && std::filesystem::exists(kBoldFont);
  if (!haveFiles) Debug::LogWarning("UI: DejaVu fonts not found; using ImGui's own font");
  for (int bold = 0; bold < 2; ++bold) {
    for (float size : kFontSizes) {
      ImFont* f = nullptr;
      if (haveFiles) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 2;
        f = io.Fonts->AddFontFromFileTTF(bold ? kBoldFont : kFont, size, &cfg, kGlyphs);
      }
      if (!f) {
        ImFontConfig cfg;
        cfg.SizePixels = size;
        f = io.Fonts->AddFontDefault(&cfg);
      }
      fonts.fonts[bold].push_back(f);
    }
  }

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
  painter_ = std::make_unique<ImGuiPainter>(fonts, *textures_);
  return true;
}

void ImGuiBackend::Shutdown() {
  if (!context_) return;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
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
