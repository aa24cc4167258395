#pragma once
// A slider for one of the player's number settings (a look sensitivity, the controls' opacity):
// it spans the setting's range, saves every change at once and shows the value beside it; it
// follows the saved value when that changes elsewhere.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/progress/PlayerSettings.h"

namespace sl {
class Slider;
class Text;
}  // namespace sl

namespace sl::game {

class SettingSlider : public Component {
  SL_OBJECT(SettingSlider, Component)

 public:
  Setting setting = Setting::LookHip;  // a number setting
  ObjectRef<Slider> slider;            // the own Slider when not set
  ObjectRef<Text> valueText;           // "0.70", "100%"

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(float value);
  int listener_ = -1;
  float shown_ = -1.0f;
};

}  // namespace sl::game
