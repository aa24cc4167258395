#pragma once
// A row of option buttons for one of the player's settings (EASY / NORMAL / HARD, 30 / 60, or
// the two states of a switch): a tap on an option saves its value at once, and the chosen
// option is marked every frame from the saved value.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/progress/PlayerSettings.h"

namespace sl {
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class SettingChoice : public Component {
  SL_OBJECT(SettingChoice, Component)

 public:
  Setting setting = Setting::Difficulty;  // a choice setting (its values in order) or a switch (off, on)
  std::vector<ObjectRef<Image>> options;  // the options' backgrounds, in the order of the values
  std::vector<ObjectRef<Text>> labels;    // their labels (optional)
  Color chosenColor{0.95f, 0.76f, 0.3f, 1.0f};
  Color otherColor{0.16f, 0.13f, 0.11f, 0.9f};
  Color chosenLabel{0.1f, 0.07f, 0.04f, 1.0f};
  Color otherLabel{0.94f, 0.9f, 0.82f, 1.0f};

  // Saves the value of option `index` (bound to each option's click); an index out of range does nothing.
  void Choose(int index);
  // The option the saved value stands for.
  int chosen() const;

  void Start() override;
  void Update() override;

 private:
  void Paint(int index);
  int painted_ = -1;
};

}  // namespace sl::game
