/*
 * Animates a number on a label. AddToNumber and SetNumber place the start, current and target
 * values, and Update moves the current value until it equals the target, which is what rolling()
 * tests.
 */
#include "game/shop/SlideNumbger.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace sl::game {

void SlideNumbger::Reflect(TypeBuilder<SlideNumbger>& t) {
  t.Field("animationTime", &SlideNumbger::animationTime)
      .Field("desiredNumber", &SlideNumbger::desiredNumber)
      .Field("initialNumber", &SlideNumbger::initialNumber)
      .Field("currentNumber", &SlideNumbger::currentNumber)
      .Field("numberText", &SlideNumbger::numberText)
      .Method("AddToNumber", &SlideNumbger::AddToNumber)
      .Method("SetNumber", &SlideNumbger::SetNumber);
}

void SlideNumbger::AddToNumber(float value) {
  // A call during a roll restarts from the value on show: at 40 on the way to 100, adding 50 rolls
  // from 40 to 150, at 110 per second with animationTime 1.
  initialNumber = currentNumber;
  desiredNumber += value;
}

void SlideNumbger::SetNumber(float value) {
  initialNumber = desiredNumber = currentNumber = value;
  Show();
}

void SlideNumbger::Update() {
  if (!rolling()) return;
  const float step = animationTime * Time::deltaTime;
  // With no distance between start and target each step would be zero and the roll would not end,
  // so the number jumps.
  if (desiredNumber == initialNumber) {
    currentNumber = desiredNumber;  // nothing left to roll over
  } else if (desiredNumber > initialNumber) {
    currentNumber += step * (desiredNumber - initialNumber);
    // Landing exactly on the target ends the roll: from 0 to 100 in steps of 30, the fourth step
    // reaches 120 and is cut to 100.
    if (currentNumber >= desiredNumber) currentNumber = desiredNumber;
  } else {
    currentNumber -= step * (initialNumber - desiredNumber);
    if (currentNumber <= desiredNumber) currentNumber = desiredNumber;
  }
  Show();
  Debug::Log(Str(currentNumber));
}

void SlideNumbger::Show() {
  if (Text* t = numberText.get()) t->text = Str(static_cast<int>(currentNumber));
}

}  // namespace sl::game
