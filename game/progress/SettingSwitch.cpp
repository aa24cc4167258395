/*
 * Draws a saved on/off flag as a pill with a sliding knob. Flip writes only the store; Update
 * notices that the flag differs from paintedOn_, swaps colours and icons at once through Paint,
 * then moves the knob a little each frame until it rests. A change made elsewhere takes the same
 * path.
 */
#include "game/progress/SettingSwitch.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sl::game {

void SettingSwitch::Reflect(TypeBuilder<SettingSwitch>& t) {
  t.Enum("setting", &SettingSwitch::setting, SL_SETTING_NAMES)
      .Field("background", &SettingSwitch::background)
      .Field("handle", &SettingSwitch::handle)
      .Field("onIcon", &SettingSwitch::onIcon)
      .Field("offIcon", &SettingSwitch::offIcon)
      .Field("onColor", &SettingSwitch::onColor)
      .Field("offColor", &SettingSwitch::offColor)
      .Field("handleOffset", &SettingSwitch::handleOffset)
      .Method("Flip", &SettingSwitch::Flip);
}

void SettingSwitch::Flip() { PlayerSettings::Set(setting, isOn() ? 0.0f : 1.0f); }

// Places the knob directly, so a switch that is already on does not slide when it first appears.
void SettingSwitch::Start() { Paint(isOn(), false); }

void SettingSwitch::Update() {
  const bool on = isOn();
  if (!painted_ || on != paintedOn_) Paint(on, true);
  // The knob slides to its place on real time.
  if (RectTransform* h = handle.get()) {
    const float target = RestX(on);
    // The speed comes from the full travel, so a slide takes kSlideSeconds whatever the pill's
    // size. With rest positions of 22 and -22 the travel is 44, about 293 units a second. A flip
    // halfway turns back from the current knobX_.
    const float speed = Mathf::Abs(RestX(true) - RestX(false)) / kSlideSeconds;
    knobX_ = Mathf::MoveTowards(knobX_, target, speed * Time::unscaledDeltaTime);
    h->anchoredPosition = Vector2(knobX_, 0.0f);
  }
}

float SettingSwitch::RestX(bool on) const {
  const RectTransform* pill = GetComponent<RectTransform>();
  const RectTransform* h = handle.get();
  const float width = pill ? pill->sizeDelta.x : 0.0f;
  const float knob = h ? h->sizeDelta.x : 0.0f;
  // Positions are measured from the pill's centre: a pill 100 wide, a knob 40 wide and an inset of
  // 8 give 50 - 20 - 8 = 22 when on and -22 when off.
  const float x = width / 2.0f - knob / 2.0f - handleOffset;
  return on ? x : -x;
}

void SettingSwitch::Paint(bool on, bool slide) {
  if (Image* bg = background.get()) bg->color = on ? onColor : offColor;
  if (GameObject* i = onIcon.get()) i->SetActive(on);
  if (GameObject* i = offIcon.get()) i->SetActive(!on);
  if (!slide) {
    knobX_ = RestX(on);
    if (RectTransform* h = handle.get()) h->anchoredPosition = Vector2(knobX_, 0.0f);
  }
  painted_ = true;
  paintedOn_ = on;
}

}  // namespace sl::game
