#pragma once
// Writes a PNG of the window once unscaled game time reaches a moment (--screenshot FILE
// --at SECONDS). Runs in the Render phase at order 900: after the cameras and screen UI,
// before the frame is presented.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace sl {

class ScreenshotTaker : public Subsystem {
 public:
  // atSeconds below 0 is taken as 0 (the first drawn frame).
  ScreenshotTaker(std::string path, float atSeconds);
  int order() const override { return 900; }
  void Render() override;
  void OnQuit() override;

  bool taken() const { return taken_; }
  const std::string& path() const { return path_; }

  // Writes RGBA rows (top row first) as a PNG; false with the reason in error.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error = nullptr);

 private:
  std::string path_;
  float at_;
  bool taken_ = false;
  bool failed_ = false;
};

}  // namespace sl
