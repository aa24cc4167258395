#pragma once
// The layout rule shared by on-screen controls and screen UI: a canvas of reference size that
// scales with the screen (blend of width and height matching, in log space), and rectangles
// placed by anchors, pivot, position and size inside a parent rectangle. Canvas units, y up,
// origin at the bottom left of the screen.
#include "engine/input/Rect.h"

namespace sl {

struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};   // fraction of the parent rectangle, [0, 1]
  Vector2 anchorMax{0.5f, 0.5f};   // fraction of the parent rectangle, [0, 1]
  Vector2 pivot{0.5f, 0.5f};       // fraction of the own rectangle
  Vector2 anchoredPosition;        // pivot offset from the anchors' reference point, canvas units
  Vector2 sizeDelta{100.0f, 100.0f};  // size beyond the span of the anchors, canvas units
};

class CanvasLayout {
 public:
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;

  // Pixels per canvas unit. match: 0 matches width, 1 matches height. Screen sizes below 1 count as 1.
  static float ScaleFactor(float screenWidth, float screenHeight, float referenceWidth = kReferenceWidth,
                           float referenceHeight = kReferenceHeight, float match = 1.0f);
  // The rectangle of a layout inside its parent (both in the same units).
  static Rect Place(const Rect& parent, const RectLayout& layout);
  // The same layout seen in a mirror: left and right trade places inside the parent.
  static RectLayout Mirrored(const RectLayout& layout);
  // The layout grown or shrunk by `scale` about its anchors: its offset from them, and with
  // `resize` its size. [Limit: scale > 0]
  static RectLayout Scaled(const RectLayout& layout, float scale, bool resize);
  // Canvas units to screen pixels and back (the canvas origin is the screen's).
  static Rect ToScreen(const Rect& canvasRect, float scaleFactor);
  static Vector2 ToCanvas(const Vector2& screenPoint, float scaleFactor);
};

}  // namespace sl
