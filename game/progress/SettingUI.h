#pragma once
// The small sound-and-vibration panel: two standard toggles over the saved sound and
// vibration flags.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sl {
class Image;
class Text;
class Toggle;
}  // namespace sl

namespace sl::game {

class SettingUI : public Component {
  SL_OBJECT(SettingUI, Component)

 public:
  static inline SettingUI* intance = nullptr;

  ObjectRef<Toggle> soundToggle;
  ObjectRef<Toggle> vibrationToggle;
  ObjectRef<GameObject> UIParent;          // the panel root
  ObjectRef<Text> removeAdPriceText;       // display only
  ObjectRef<Image> bg;                     // display only
  ObjectRef<GameObject> removeAdSection;   // display only

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowUI();
  void CloseUI();
};

}  // namespace sl::game
