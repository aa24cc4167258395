#pragma once
// A small RGBA image made in code (patterns, decals), sampled by materials.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace sl {

enum class FilterMode { Point, Bilinear };

class Texture2D {
 public:
  // Sizes are clamped to [1, 4096] pixels.
  Texture2D(int width, int height, const Color& fill = Color::white);
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel (0, 0) is the bottom left; coordinates outside the image are ignored (read as clear).
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  // RGBA bytes, row by row from the bottom.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Call after SetPixel calls so the next draw uploads the new pixels.
  void Apply() { ++version_; }
  unsigned version() const { return version_; }

  FilterMode filterMode = FilterMode::Bilinear;
  bool repeat = true;  // wrap outside [0, 1], else clamp to the edge

  // The backend's texture object; managed by the renderer.
  mutable std::shared_ptr<void> gpu;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  unsigned version_ = 1;
};

}  // namespace sl
