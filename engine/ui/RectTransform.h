#pragma once
// The layout of a UI element inside its parent's rectangle (or the canvas): anchors, pivot,
// position and size in canvas units, y up. The transform's local scale (x, y) scales the
// element and its children around its pivot.
#include "engine/core/Component.h"
#include "engine/input/CanvasLayout.h"

namespace sl {

class Canvas;

class RectTransform : public Component {
  SL_OBJECT(RectTransform, Component)

 public:
  Vector2 anchorMin{0.5f, 0.5f};      // fraction of the parent rectangle, [0, 1]
  Vector2 anchorMax{0.5f, 0.5f};      // fraction of the parent rectangle, [0, 1]
  Vector2 pivot{0.5f, 0.5f};          // fraction of the own rectangle
  Vector2 anchoredPosition;           // pivot offset from the anchors' reference point, canvas units
  Vector2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span, canvas units
  // Follows the hand: mirrored with the touch controls for the left hand, its offset scaled
  // with their size (a HUD label beside them). An element that carries a touch control always
  // follows it, size included.
  bool handed = false;

  // Sets all five at once (anchors, pivot, position, size).
  void Set(const Vector2& aMin, const Vector2& aMax, const Vector2& pv, const Vector2& pos, const Vector2& size);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  // The layout as authored.
  RectLayout authoredLayout() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  // The layout in use: the authored one, arranged by the player's layout of the controls when
  // the element follows the hand.
  RectLayout layout() const;
  // It is `handed` or carries a touch control.
  bool followsHand() const;
  // It follows the hand and the hand is the left (its texts read from the other side).
  bool mirrored() const;

  // The rectangle around the pivot in own units (x, y = -pivot * size).
  Rect rect() const;
  // The rectangle in canvas units from the canvas's bottom left (world canvases: from its pivot).
  Rect canvasRect() const;
  // The rectangle on the screen in pixels from the bottom left; false (and an empty rectangle)
  // for a world canvas that is behind the camera or has no projection.
  bool GetScreenRect(Rect& out) const;
  Rect screenRect() const;
  // The root canvas this element is drawn on, or nullptr.
  Canvas* canvas() const;
};

}  // namespace sl
