/*
 * Binds two toggles to the flags kept by GameManager and opens or closes the panel. Start loads
 * each flag into its toggle silently and then listens, so from there on each change by the player
 * is saved at once.
 */
#include "game/progress/SettingUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundManager.h"

namespace sl::game {

void SettingUI::Reflect(TypeBuilder<SettingUI>& t) {
  t.Field("soundToggle", &SettingUI::soundToggle);
  t.Field("vibrationToggle", &SettingUI::vibrationToggle);
  t.Field("UIParent", &SettingUI::UIParent);
  t.Field("removeAdPriceText", &SettingUI::removeAdPriceText);
  t.Field("bg", &SettingUI::bg);
  t.Field("removeAdSection", &SettingUI::removeAdSection);
  t.Method("ShowUI", &SettingUI::ShowUI);
  t.Method("CloseUI", &SettingUI::CloseUI);
}

void SettingUI::Awake() {
  // The first live panel keeps the pointer; a later one leaves it alone, and OnDestroy clears it
  // only for its holder.
  if (!intance) intance = this;
}

void SettingUI::OnDestroy() {
  if (intance == this) intance = nullptr;
}

void SettingUI::Start() {
  Toggle* sound = soundToggle.get();
  Toggle* vibration = vibrationToggle.get();
  if (sound) {
    // Old listeners go first, so that a change is handled once, by the listener added below. It
    // captures nothing and so does not depend on this component's lifetime.
    sound->onValueChanged.RemoveAllListeners();
    sound->SetIsOnWithoutNotify(GameManager::Sound());
    sound->onValueChanged.AddListener([](bool on) { GameManager::SetSound(on); });
  }
  if (vibration) {
    vibration->onValueChanged.RemoveAllListeners();
    vibration->SetIsOnWithoutNotify(GameManager::Vibration());
    vibration->onValueChanged.AddListener([](bool on) {
      // Saved before the sample buzz, because playVibrate checks the saved flag and would stay
      // silent while it still read off.
      GameManager::SetVibration(on);
      if (on && SoundManager::instance) SoundManager::instance->playVibrate();
    });
  }
}

void SettingUI::ShowUI() {
  if (GameObject* p = UIParent.get()) p->SetActive(true);
}

void SettingUI::CloseUI() {
  if (GameObject* p = UIParent.get()) p->SetActive(false);
}

}  // namespace sl::game
