#pragma once
// The backend of headless runs: the same calls, no window and no GL.
#include "engine/render/RenderBackend.h"

namespace sl {

class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(const FrameRecord& frame) override {
    stats_ = CountOneCallPerItem(frame);
    ++framesDrawn_;
  }
  const RenderStats& lastStats() const override { return stats_; }
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override {
    width = height = 0;
    rgba.clear();
    return false;
  }
  bool drawsPixels() const override { return false; }
  long long framesDrawn() const { return framesDrawn_; }

 private:
  long long framesDrawn_ = 0;
  RenderStats stats_;
};

}  // namespace sl
