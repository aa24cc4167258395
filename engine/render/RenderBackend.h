#pragma once
// Where a frame's draw list goes: the OpenGL backend draws it into the window; the null
// backend of headless runs keeps nothing and draws nothing.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace sl {

// What the last frame cost the graphics side: draw calls issued and triangles submitted (the
// screen UI is not counted).
struct RenderStats {
  int drawCalls = 0;
  long long triangles = 0;
  int passes = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const FrameRecord& frame) = 0;
  virtual const RenderStats& lastStats() const = 0;
  // The last drawn frame as RGBA rows from the top; false when there are no pixels to read.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
  virtual bool drawsPixels() const = 0;
};

}  // namespace sl
