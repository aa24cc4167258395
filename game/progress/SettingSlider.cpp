/*
 * Keeps a slider, its text and one saved number in step both ways. A drag reaches the store
 * through the listener, while Update catches changes made elsewhere by comparing the store with
 * shown_ and moves the slider without notifying, so nothing is saved twice.
 */
#include "game/progress/SettingSlider.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace sl::game {

void SettingSlider::Reflect(TypeBuilder<SettingSlider>& t) {
  t.Enum("setting", &SettingSlider::setting, SL_SETTING_NAMES)
      .Field("slider", &SettingSlider::slider)
      .Field("valueText", &SettingSlider::valueText);
}

void SettingSlider::Start() {
  if (!slider) slider = GetComponent<Slider>();
  Slider* s = slider.get();
  if (!s) return;
  const SettingInfo& info = PlayerSettings::Info(setting);
  s->minValue = info.minValue;
  s->maxValue = info.maxValue;
  s->wholeNumbers = false;
  const float value = PlayerSettings::Get(setting);
  s->SetValueWithoutNotify(value);
  Show(value);
  const Setting which = setting;
  // Added after the initial value is in place, so that value is not saved back. The setting is
  // captured here; changing the field later does not redirect the listener.
  listener_ = s->onValueChanged.AddListener([this, which](float v) {
    PlayerSettings::Set(which, v);
    // Shows the value read back from the store, which also sets shown_, so the next Update finds
    // no difference.
    Show(PlayerSettings::Get(which));
  });
}

void SettingSlider::Update() {
  const float value = PlayerSettings::Get(setting);
  if (value == shown_) return;
  if (Slider* s = slider.get()) s->SetValueWithoutNotify(value);
  Show(value);
}

void SettingSlider::OnDestroy() {
  // The listener captures this, so it must go before the component does. listener_ is still -1 if
  // Start found no slider.
  if (Slider* s = slider.get(); s && listener_ >= 0) s->onValueChanged.RemoveListener(listener_);
}

void SettingSlider::Show(float value) {
  shown_ = value;
  if (Text* t = valueText.get()) t->text = PlayerSettings::NumberText(setting, value);
}

}  // namespace sl::game
