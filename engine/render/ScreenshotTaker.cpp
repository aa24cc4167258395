/*
 * Takes a single screenshot: Render waits for the set time, reads the backend's last frame and
 * writes it as a PNG. It tries once, after which taken_ or failed_ stops further work, and OnQuit
 * warns when neither was set.
 */
#include "engine/render/ScreenshotTaker.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace sl {

ScreenshotTaker::ScreenshotTaker(std::string path, float atSeconds)
    : path_(std::move(path)), at_(atSeconds < 0.0f ? 0.0f : atSeconds) {}

bool ScreenshotTaker::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                               std::string* error) {
  // Four bytes per pixel, so 1280 x 720 needs 3686400; the size_t casts keep the product from
  // overflowing an int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "no pixels";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

void ScreenshotTaker::Render() {
  if (taken_ || failed_ || Time::unscaledTime < at_) return;
  RenderSystem* rs = Application::instance().GetSubsystem<RenderSystem>();
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  // This reason stands when there is no render system or no pixels; WritePng replaces it with its
  // own on failure.
  std::string error = "nothing is drawn (headless)";
  if (rs && rs->backend().ReadPixels(w, h, pixels) && WritePng(path_, w, h, pixels, &error)) {
    taken_ = true;
    Debug::Log("screenshot: wrote " + path_);
    return;
  }
  failed_ = true;
  Debug::LogError("screenshot: " + error);
}

void ScreenshotTaker::OnQuit() {
  if (!taken_ && !failed_) Debug::LogWarning("screenshot: the run ended before " + path_ + " was taken");
}

}  // namespace sl
