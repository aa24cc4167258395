/*
 * Computes UI rectangles from anchored layouts without keeping any state. Mirrored and Scaled
 * return altered copies of a layout that Place can resolve against a parent, while ScaleFactor
 * yields the factor that ToScreen multiplies by and ToCanvas divides by.
 */
#include "engine/input/CanvasLayout.h"

#include <cmath>

namespace sl {

float CanvasLayout::ScaleFactor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight,
                                float match) {
  screenWidth = Mathf::Max(1.0f, screenWidth);
  screenHeight = Mathf::Max(1.0f, screenHeight);
  referenceWidth = Mathf::Max(1.0f, referenceWidth);
  referenceHeight = Mathf::Max(1.0f, referenceHeight);
  // Logs make halving and doubling cancel out: half the reference width and double its height at
  // match 0.5 blend -1 and 1 to 0, a factor of 1.
  float logW = std::log2(screenWidth / referenceWidth);
  float logH = std::log2(screenHeight / referenceHeight);
  float blended = Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(match));
  return std::exp2(blended);
}

Rect CanvasLayout::Place(const Rect& parent, const RectLayout& l) {
  Vector2 aMin{parent.x + l.anchorMin.x * parent.width, parent.y + l.anchorMin.y * parent.height};
  Vector2 aMax{parent.x + l.anchorMax.x * parent.width, parent.y + l.anchorMax.y * parent.height};
  // Stretched anchors make this an inset: parent width 1000, anchors 0 to 1, sizeDelta -40 and a
  // centred pivot give width 960 at x 20.
  Vector2 size = (aMax - aMin) + l.sizeDelta;
  Vector2 reference{aMin.x + (aMax.x - aMin.x) * l.pivot.x, aMin.y + (aMax.y - aMin.y) * l.pivot.y};
  Vector2 pivotPos = reference + l.anchoredPosition;
  return {pivotPos.x - size.x * l.pivot.x, pivotPos.y - size.y * l.pivot.y, size.x, size.y};
}

RectLayout CanvasLayout::Mirrored(const RectLayout& l) {
  RectLayout m = l;
  // Min comes from the old max to keep min <= max: 0.1..0.4 becomes 0.6..0.9.
  m.anchorMin.x = 1.0f - l.anchorMax.x;
  m.anchorMax.x = 1.0f - l.anchorMin.x;
  m.pivot.x = 1.0f - l.pivot.x;
  m.anchoredPosition.x = -l.anchoredPosition.x;
  return m;
}

RectLayout CanvasLayout::Scaled(const RectLayout& l, float scale, bool resize) {
  RectLayout s = l;
  s.anchoredPosition = l.anchoredPosition * scale;
  if (resize) s.sizeDelta = l.sizeDelta * scale;
  return s;
}

Rect CanvasLayout::ToScreen(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

Vector2 CanvasLayout::ToCanvas(const Vector2& p, float s) { return s > 0.0f ? p / s : p; }

}  // namespace sl
