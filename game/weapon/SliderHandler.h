#pragma once
// The aim-speed slider: shows ten times the orbit camera's aiming speed and, when moved, sets
// both aiming speeds to a tenth of its value and saves it as "aimingSpeed".
#include "engine/core/Component.h"

namespace sl {
class Slider;
}

namespace sl::game {

class RotateAroundCamera;

class SliderHandler : public Component {
  SL_OBJECT(SliderHandler, Component)

 public:
  ObjectRef<Slider> slider;            // on the same object
  ObjectRef<RotateAroundCamera> cam;   // the orbit camera on the main camera

  // The slider moved to value.
  void ValueChanged(float value);

  void Start() override;

 private:
  void ShowValue(float value);
  int listener_ = 0;
};

}  // namespace sl::game
