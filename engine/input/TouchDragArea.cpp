/*
 * Turns finger motion into axis amounts: PointerDrag adds each move to a running sum, Report adds
 * that sum to the output and empties it, and ReleaseAll drops what has not been reported.
 */
#include "engine/input/TouchDragArea.h"

namespace sl {

void TouchDragArea::Reflect(TypeBuilder<TouchDragArea>& t) {
  t.Field("horizontalAxis", &TouchDragArea::horizontalAxis)
      .Field("verticalAxis", &TouchDragArea::verticalAxis)
      .Field("sensitivity", &TouchDragArea::sensitivity)
      .Field("buttonName", &TouchDragArea::buttonName);
}

void TouchDragArea::PointerDrag(int, const Vector2&, const Vector2& delta) { motion_ += delta / canvasScale(); }

void TouchDragArea::Report(TouchOutput& out) {
  if (!horizontalAxis.empty()) out.axes[horizontalAxis] += motion_.x * sensitivity;
  if (!verticalAxis.empty()) out.axes[verticalAxis] += motion_.y * sensitivity;
  if (pointers_ > 0 && !buttonName.empty()) out.buttons.insert(buttonName);
  // Each move counts in one report; kept, it would turn the view after the finger stops.
  motion_ = Vector2::zero;
}

void TouchDragArea::ReleaseAll() {
  TouchControl::ReleaseAll();
  motion_ = Vector2::zero;
}

}  // namespace sl
