#pragma once
// An on/off switch for one of the player's settings, drawn like the settings switches (a pill
// whose knob sits at the right when on): a tap flips the saved setting at once, and the switch
// shows the saved value every frame, so a change made elsewhere (another panel, a restart)
// shows too. It works on real time, so it also works in a paused game.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/progress/PlayerSettings.h"

namespace sl {
class Image;
class RectTransform;
}  // namespace sl

namespace sl::game {

class SettingSwitch : public Component {
  SL_OBJECT(SettingSwitch, Component)

 public:
  static constexpr float kSlideSeconds = 0.15f;  // the knob's slide [Units: s, real]

  Setting setting = Setting::InvertLook;  // a switch setting
  ObjectRef<Image> background;            // the pill, coloured by the state
  ObjectRef<RectTransform> handle;        // the knob, moved along the pill
  ObjectRef<GameObject> onIcon;           // shown while on
  ObjectRef<GameObject> offIcon;          // shown while off
  Color onColor{0.3f, 0.69f, 0.31f, 1.0f};
  Color offColor{0.35f, 0.33f, 0.31f, 1.0f};
  float handleOffset = 8.0f;  // the knob's inset from the pill's ends [Units: canvas]

  // Flips the setting (bound to the switch's click).
  void Flip();
  bool isOn() const { return PlayerSettings::On(setting); }

  void Start() override;
  void Update() override;

 private:
  // The knob's x at rest for a state, from the pill's and the knob's widths.
  float RestX(bool on) const;
  void Paint(bool on, bool slide);
  bool painted_ = false;
  bool paintedOn_ = false;
  float knobX_ = 0.0f;
};

}  // namespace sl::game
