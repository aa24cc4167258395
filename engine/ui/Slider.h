#pragma once
// A slider: a value in [minValue, maxValue] set by pressing or dragging along it, drawn as a
// track, a fill and a handle. onValueChanged runs when the value changes.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sl {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  SL_OBJECT(Slider, Selectable)

 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;   // values are rounded to integers
  SliderDirection direction = SliderDirection::LeftToRight;
  Color trackColor{0.1f, 0.1f, 0.1f, 0.6f};
  Color fillColor{0.95f, 0.75f, 0.3f, 1.0f};
  Color handleColor = Color::white;
  ObjectRef<RectTransform> fillRect;  // when set, its anchors follow the value (as a fill bar)
  UiEventOf<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds) the value; notifies when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // [0, 1] along the slider.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const Vector2& screenPoint, const Rect& screen) override;
  void OnDrag(const Vector2& screenPoint, const Rect& screen) override;
  void Paint(UiPainter& p, const Rect& screen, float alpha, float pixelsPerUnit) override;
  void Awake() override;

 private:
  float Clean(float v) const;
  void SetFromPoint(const Vector2& p, const Rect& screen);
  void SyncFill();
  float value_ = 0.0f;
};

}  // namespace sl
