#pragma once
// What the settings screen switches on the components that vibrate the device as the player
// plays (the player's shooting). They are found by this type wherever they are in the scenes.

namespace sl::game {

class VibrationSwitch {
 public:
  virtual ~VibrationSwitch() = default;
  // Vibrate from the next shot on (true), or never.
  virtual void SetVibrator(bool on) = 0;
};

}  // namespace sl::game
