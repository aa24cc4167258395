#pragma once
// The time-scale readout of the HUD: shown only while the game runs slower or faster than
// normal (a slow-motion moment, the time keys), with the scale now ("0.5"); hidden at 1.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class CanvasGroup;
class Text;
}  // namespace sl

namespace sl::game {

class TimeScaleReadout : public Component {
  SL_OBJECT(TimeScaleReadout, Component)

 public:
  ObjectRef<Text> text;          // the scale (the rifle's time-scale text)
  ObjectRef<CanvasGroup> group;  // faded in and out with it

  // The scale as the time keys write it: "1.0", "0.5", "0.25", "0.0".
  static std::string ScaleText(float scale);
  // It shows at this scale.
  static bool Shows(float scale);

  void LateUpdate() override;
};

}  // namespace sl::game
