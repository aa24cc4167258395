#pragma once
// Draws frames with OpenGL 3.3 core into the current window: flat-shaded lit meshes with
// patterns and textures, a gradient sky, distance fog, and blended camera-facing geometry.
// The engine is left-handed with +Z forward and so is its projection; front faces wind
// clockwise on screen.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace sl {

class GLRenderBackend final : public RenderBackend {
 public:
  GLRenderBackend();
  ~GLRenderBackend() override;
  // Compiles the shaders and makes the buffers; needs a current 3.3 context.
  bool Init(std::string* error);
  void Draw(const FrameRecord& frame) override;
  const RenderStats& lastStats() const override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  bool drawsPixels() const override { return true; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sl
