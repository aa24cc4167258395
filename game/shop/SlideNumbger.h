#pragma once
// A label that rolls its number towards a target at constant speed: with animationTime 1 a roll
// takes one second whatever the distance. The shown value is the current one with the fraction
// dropped.
#include "engine/core/Component.h"

namespace sl {
class Text;
}

namespace sl::game {

class SlideNumbger : public Component {
  SL_OBJECT(SlideNumbger, Component)

 public:
  float animationTime = 1.0f;  // rolls per second [Limit: > 0]
  float desiredNumber = 0.0f;  // where the roll ends
  float initialNumber = 0.0f;  // where the roll started
  float currentNumber = 0.0f;  // the value shown now
  ObjectRef<Text> numberText;

  // Rolls from the value shown now to the target plus value.
  void AddToNumber(float value);
  // Shows value at once, with no roll.
  void SetNumber(float value);
  bool rolling() const { return currentNumber != desiredNumber; }

  void Update() override;

 private:
  void Show();
};

}  // namespace sl::game
