#pragma once
// The base of the on-screen controls: a rectangle in canvas units (reference 1920 x 1080,
// matched by height) placed by anchors, pivot, position and size, that takes the pointers
// going down inside it and reports named buttons, key codes and axes while it holds them.
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/input/CanvasLayout.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"

namespace sl {

// What the controls report this frame; summed over all controls.
struct TouchOutput {
  std::set<std::string> buttons;                // named buttons held
  std::set<KeyCode> keys;                       // key codes held
  std::unordered_map<std::string, float> axes;  // axis values, added up
};

enum class TouchShape { Rectangle, Circle };

// How the player has the on-screen controls: for the left hand (every control and every UI
// element that follows the hand mirrored left to right), their size and how much they show.
struct TouchLayout {
  static constexpr float kMinScale = 0.5f, kMaxScale = 2.0f;      // [Limit] of buttonScale
  static constexpr float kMinOpacity = 0.0f, kMaxOpacity = 4.0f;  // [Limit] of opacity
  bool leftHanded = false;
  float buttonScale = 1.0f;  // controls grow about their anchors, their offsets with them
  float opacity = 1.0f;      // times each control's own alpha (the result at most 1)
  bool operator==(const TouchLayout&) const = default;
};

class TouchControl : public Component {
  SL_OBJECT(TouchControl, Component)

 public:
  Vector2 anchorMin{0.5f, 0.5f};      // fraction of the screen
  Vector2 anchorMax{0.5f, 0.5f};      // fraction of the screen
  Vector2 pivot{0.5f, 0.5f};          // fraction of the own rectangle
  Vector2 anchoredPosition;           // canvas units
  Vector2 sizeDelta{200.0f, 200.0f};  // canvas units
  TouchShape shape = TouchShape::Rectangle;  // a circle takes only pointers inside its ellipse
  std::string label;                  // shown on the control
  Color color{1.0f, 1.0f, 1.0f, 0.3f};  // drawn colour (alpha 0 hides it)

  // The control's rectangle on the screen now, in pixels, as the player's layout puts it.
  Rect screenRect() const;
  // The colour it is drawn in: its own, with the layout's opacity.
  Color drawColor() const;
  // Pixels per canvas unit now.
  static float canvasScale();
  bool HitTest(const Vector2& screenPoint) const;
  // The desktop mouse can work it (drag areas leave the mouse to the look axes and the fire button).
  virtual bool takesMouse() const { return true; }
  // True while a pointer holds it (or a toggle button is latched).
  virtual bool pressed() const { return pointers_ > 0; }
  // Pointers it holds now.
  int pointerCount() const { return pointers_; }

  // Called by the input update for the pointers this control took.
  virtual void PointerDown(int pointerId, const Vector2& screenPoint);
  virtual void PointerDrag(int pointerId, const Vector2& screenPoint, const Vector2& delta);
  virtual void PointerUp(int pointerId, const Vector2& screenPoint);
  // Adds this frame's buttons, keys and axes.
  virtual void Report(TouchOutput& out) { (void)out; }
  // Forgets every pointer (the control was disabled).
  virtual void ReleaseAll() { pointers_ = 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  int pointers_ = 0;
};

}  // namespace sl
