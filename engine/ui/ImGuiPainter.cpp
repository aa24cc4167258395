/*
 * Translates the UI's drawing calls, given in pixels with y up, into an ImGui draw list, whose y
 * runs down from the top. Begin sets the list, height and scale that the other calls convert with,
 * and End drops the list, after which drawing calls do nothing. Filled shapes that ImGui has no
 * direct call for are built as triangle fans through FillFan.
 */
#include "engine/ui/ImGuiPainter.h"

#include <imgui.h>

#include <cfloat>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiTextures.h"

namespace sl {

namespace {
ImU32 Col(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)));
}

}  // namespace

void ImGuiPainter::Begin(ImDrawList* list, float displayHeight, float screenHeight) {
  list_ = list;
  height_ = displayHeight;
  // A display height of 720 for a screen of 1440 gives 0.5, so point (100, 200) lands at (50,
  // 620).
  scale_ = screenHeight > 0.0f ? displayHeight / screenHeight : 1.0f;
  clips_ = 0;
}

// Clips left open are popped first, since PopClip does nothing once the list is gone.
void ImGuiPainter::End() {
  while (clips_ > 0) PopClip();
  list_ = nullptr;
}

// UI pixels (bottom-left origin) to ImGui coordinates (top-left origin).
#define SL_IM(p) ImVec2((p).x * scale_, height_ - (p).y * scale_)

void ImGuiPainter::FillRect(const Rect& r, const Color& c, float rounding) {
  if (!list_) return;
  // ImGui takes the top left and bottom right corners; with y up, the top is yMax.
  list_->AddRectFilled(SL_IM(Vector2(r.x, r.yMax())), SL_IM(Vector2(r.xMax(), r.y)), Col(c), rounding * scale_);
}

void ImGuiPainter::StrokeRect(const Rect& r, const Color& c, float thickness, float rounding) {
  if (!list_) return;
  list_->AddRect(SL_IM(Vector2(r.x, r.yMax())), SL_IM(Vector2(r.xMax(), r.y)), Col(c), rounding * scale_, 0,
                 thickness * scale_);
}

void ImGuiPainter::FillFan(const std::vector<Vector2>& pts, const Color& c) {
  if (!list_ || pts.size() < 3) return;
  const ImU32 col = Col(c);
  // A white texel of the font atlas lets plain triangles share the text's texture and so its draw
  // call.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  const int n = static_cast<int>(pts.size());
  // Must match what is written below: 5 points make 3 triangles, so 9 indices and 5 vertices.
  list_->PrimReserve((n - 2) * 3, n);
  // Read after PrimReserve, which may restart the vertex index, and before the vertices are
  // written, which advances it.
  const ImDrawIdx base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
  for (const Vector2& p : pts) list_->PrimWriteVtx(SL_IM(p), uv, col);
  for (int i = 1; i + 1 < n; ++i) {
    list_->PrimWriteIdx(base);
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
}

void ImGuiPainter::Line(const Vector2& a, const Vector2& b, const Color& c, float thickness) {
  if (list_) list_->AddLine(SL_IM(a), SL_IM(b), Col(c), thickness * scale_);
}

void ImGuiPainter::FillCircle(const Vector2& centre, float radius, const Color& c) {
  if (list_) list_->AddCircleFilled(SL_IM(centre), radius * scale_, Col(c), 0);
}

void ImGuiPainter::Arc(const Vector2& centre, float radius, float a0, float a1, const Color& c, float thickness) {
  if (!list_) return;
  // A full turn is drawn as a closed circle, so no seam shows; the small margin absorbs rounding
  // in the angles.
  if (Mathf::Abs(a1 - a0) >= 2.0f * Mathf::PI - 1e-4f) {
    list_->AddCircle(SL_IM(centre), radius * scale_, Col(c), 0, thickness * scale_);
    return;
  }
  // ImGui angles run clockwise on screen (y down): negate ours.
  list_->PathArcTo(SL_IM(centre), radius * scale_, -a0, -a1, 0);
  list_->PathStroke(Col(c), 0, thickness * scale_);
}

void ImGuiPainter::FillSector(const Vector2& centre, float radius, float a0, float a1, const Color& c) {
  // 96 steps to a full turn, cut down to a whole number and at least 3: 1 radian takes 15.
  int steps = Mathf::Max(3, static_cast<int>(Mathf::Abs(a1 - a0) / (2.0f * Mathf::PI) * 96.0f));
  std::vector<Vector2> fan{centre};
  // Runs to steps inclusive, so both straight edges get their rim point.
  for (int i = 0; i <= steps; ++i) {
    float a = Mathf::LerpUnclamped(a0, a1, static_cast<float>(i) / steps);
    fan.push_back(centre + Vector2{Mathf::Cos(a), Mathf::Sin(a)} * radius);
  }
  FillFan(fan, c);
}

void ImGuiPainter::Vignette(const Rect& r, const Color& c, float feather) {
  if (!list_) return;
  const Vector2 m = r.center();
  const float radius = Mathf::Min(r.width, r.height) * 0.5f;
  // On 1920 x 1080 with a feather of 200, radius is 540 and inner 340. A feather wider than the
  // radius starts the fade at the centre.
  const float inner = Mathf::Max(0.0f, radius - feather);
  const int n = 128;
  const ImU32 solid = Col(c);
  Color clear = c;
  // Keeps the colour and drops only the alpha, so the rim fades without shifting towards another
  // hue.
  clear.a = 0.0f;
  const ImU32 none = Col(clear);
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  auto edge = [&](float a) {
    float dx = Mathf::Cos(a), dy = Mathf::Sin(a);
    // The distance along the ray to the left or right side; a ray almost parallel to it gets a
    // huge value, so the other side wins. At angle 0 on 1920 x 1080, tx is 960 and ty 1e9, so t is
    // 960.
    float tx = Mathf::Abs(dx) > 1e-6f ? r.width * 0.5f / Mathf::Abs(dx) : 1e9f;
    float ty = Mathf::Abs(dy) > 1e-6f ? r.height * 0.5f / Mathf::Abs(dy) : 1e9f;
    float t = Mathf::Min(tx, ty);
    return Vector2{m.x + dx * t, m.y + dy * t};
  };
  Vector2 corners[4] = {{r.xMax(), r.yMax()}, {r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}};
  float cornerAngle[4];
  for (int k = 0; k < 4; ++k) {
    float a = Mathf::Atan2(corners[k].y - m.y, corners[k].x - m.x);
    // Atan2 gives -pi to pi while the slices run from 0 to 2 pi: a square's bottom left corner at
    // -135 degrees becomes 225.
    cornerAngle[k] = a < 0.0f ? a + 2.0f * Mathf::PI : a;
  }
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n;
    Vector2 d0{Mathf::Cos(a0), Mathf::Sin(a0)}, d1{Mathf::Cos(a1), Mathf::Sin(a1)};
    Vector2 in0 = m + d0 * inner, in1 = m + d1 * inner, on0 = m + d0 * radius, on1 = m + d1 * radius;
    // The soft rim: clear inside, solid at the circle.
    list_->PrimReserve(6, 4);
    ImDrawIdx b = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    list_->PrimWriteVtx(SL_IM(in0), uv, none);
    list_->PrimWriteVtx(SL_IM(in1), uv, none);
    list_->PrimWriteVtx(SL_IM(on1), uv, solid);
    list_->PrimWriteVtx(SL_IM(on0), uv, solid);
    for (int idx : {0, 1, 2, 0, 2, 3}) list_->PrimWriteIdx(static_cast<ImDrawIdx>(b + idx));
    // Solid from the circle out to the rectangle, through any corner in between.
    std::vector<Vector2> fan{on0, edge(a0)};
    // Without the corner, the fan would cut straight across it. A corner exactly on a slice's edge
    // needs no extra point, because edge() already returns it.
    for (int k = 0; k < 4; ++k)
      if (cornerAngle[k] > a0 && cornerAngle[k] < a1) fan.push_back(corners[k]);
    fan.push_back(edge(a1));
    fan.push_back(on1);
    FillFan(fan, c);
  }
}

bool ImGuiPainter::Texture(const std::string& path, const Rect& r, const Vector2& uv0, const Vector2& uv1,
                           const Color& c) {
  if (!list_) return false;
  void* id = textures_.Get(path);
  if (!id) return false;
  // The v axis is flipped as well: the upper half of an image, v from 0.5 to 1, becomes 0 to 0.5
  // from the top.
  list_->AddImage(reinterpret_cast<ImTextureID>(id), SL_IM(Vector2(r.x, r.yMax())), SL_IM(Vector2(r.xMax(), r.y)),
                  ImVec2(uv0.x, 1.0f - uv1.y), ImVec2(uv1.x, 1.0f - uv0.y), Col(c));
  return true;
}

bool ImGuiPainter::TextureSize(const std::string& path, Vector2& size) {
  int w = 0, h = 0;
  if (!textures_.Size(path, w, h)) return false;
  size = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

void ImGuiPainter::Text(const std::string& text, const Rect& r, float pixelSize, const Color& c, TextAnchor anchor,
                        bool bold, bool wrap, bool shadow) {
  if (!list_ || text.empty()) return;
  const float px = pixelSize * scale_;
  ImFont* font = UiFonts::Pick(px, bold);
  if (!font) return;
  // Laid out in ImGui units (y still up), drawn top down.
  const Rect box{r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_};
  // A width of 0 means no wrapping, so a wrapped box is kept at 1 or more, lest an empty one turn
  // wrapping off.
  const TextBlock block = TextLayout::Lay(text, px, bold, wrap ? Mathf::Max(1.0f, box.width) : 0.0f);
  const float top = height_ - TextLayout::Place(block, box, anchor).yMax();
  const ImU32 col = Col(c);
  // The shadow fades with the text: at alpha 0.5 it is 0.275.
  const ImU32 shadowCol = Col(Color{0.0f, 0.0f, 0.0f, 0.55f * c.a});
  // A twentieth of the size but at least 1: size 40 shifts by 2, size 12 by 1.
  const float off = Mathf::Max(1.0f, px * 0.05f);
  for (size_t i = 0; i < block.lines.size(); ++i) {
    const TextLine& l = block.lines[i];
    // An empty line draws nothing but keeps its row, as the height below comes from i.
    if (l.end <= l.begin) continue;
    const char* b = text.data() + l.begin;
    const char* e = text.data() + l.end;
    const ImVec2 at(TextLayout::LineX(block, i, box, anchor), top + px * static_cast<float>(i));
    if (shadow) list_->AddText(font, px, ImVec2(at.x + off, at.y + off), shadowCol, b, e);
    list_->AddText(font, px, at, col, b, e);
  }
}

void ImGuiPainter::PushClip(const Rect& r) {
  if (!list_) return;
  // The last argument intersects with the clip in force, so a nested clip can only shrink the
  // area.
  list_->PushClipRect(SL_IM(Vector2(r.x, r.yMax())), SL_IM(Vector2(r.xMax(), r.y)), true);
  ++clips_;
}

void ImGuiPainter::PopClip() {
  // A pop without a push of ours is ignored, so it cannot remove a clip that ImGui set itself.
  if (!list_ || clips_ == 0) return;
  list_->PopClipRect();
  --clips_;
}

#undef SL_IM

}  // namespace sl
