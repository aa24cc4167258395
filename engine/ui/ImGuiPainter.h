#pragma once
// Paints the UI primitives into an ImGui draw list (screen pixels, y flipped to ImGui's
// top-left origin).
#include <vector>

#include "engine/ui/UiPainter.h"

struct ImDrawList;

namespace sl {

class UiTextures;

class ImGuiPainter : public UiPainter {
 public:
  explicit ImGuiPainter(UiTextures& textures) : textures_(textures) {}

  // Draws into list this frame; displayHeight is ImGui's, screenHeight the UI's pixels.
  void Begin(ImDrawList* list, float displayHeight, float screenHeight);
  void End();

  void FillRect(const Rect& r, const Color& c, float rounding) override;
  void StrokeRect(const Rect& r, const Color& c, float thickness, float rounding) override;
  void FillFan(const std::vector<Vector2>& points, const Color& c) override;
  void Line(const Vector2& a, const Vector2& b, const Color& c, float thickness) override;
  void FillCircle(const Vector2& centre, float radius, const Color& c) override;
  void Arc(const Vector2& centre, float radius, float a0, float a1, const Color& c, float thickness) override;
  void FillSector(const Vector2& centre, float radius, float a0, float a1, const Color& c) override;
  void Vignette(const Rect& r, const Color& c, float feather) override;
  bool Texture(const std::string& path, const Rect& r, const Vector2& uv0, const Vector2& uv1, const Color& c) override;
  bool TextureSize(const std::string& path, Vector2& size) override;
  void Text(const std::string& text, const Rect& r, float pixelSize, const Color& c, TextAnchor anchor, bool bold,
            bool wrap, bool shadow) override;
  void PushClip(const Rect& r) override;
  void PopClip() override;

 private:
  UiTextures& textures_;
  ImDrawList* list_ = nullptr;
  float height_ = 0.0f;  // ImGui display height
  float scale_ = 1.0f;   // ImGui units per UI pixel
  int clips_ = 0;
};

}  // namespace sl
