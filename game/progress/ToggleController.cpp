/*
 * Runs an animated switch whose state is saved under its object's name. Awake works out the knob
 * positions and loads the state, Start paints and applies it, and Switching only raises a flag.
 * Update then plays the change over several frames, with t as the shared progress, and flips,
 * applies and saves isOn when t passes 1.
 */
#include "game/progress/ToggleController.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/Settings.h"

namespace sl::game {

void ToggleController::Reflect(TypeBuilder<ToggleController>& t) {
  t.Field("Audio", &ToggleController::Audio);
  t.Field("Graphic", &ToggleController::Graphic);
  t.Field("vibrator", &ToggleController::vibrator);
  t.Field("isOn", &ToggleController::isOn);
  t.Field("onColorBg", &ToggleController::onColorBg);
  t.Field("offColorBg", &ToggleController::offColorBg);
  t.Field("toggleBgImage", &ToggleController::toggleBgImage);
  t.Field("toggle", &ToggleController::toggle);
  t.Field("handle", &ToggleController::handle);
  t.Field("handleOffset", &ToggleController::handleOffset);
  t.Field("onIcon", &ToggleController::onIcon);
  t.Field("offIcon", &ToggleController::offIcon);
  t.Field("speed", &ToggleController::speed);
  t.Method("Switching", &ToggleController::Switching);
}

void ToggleController::Awake() {
  if (GameObject* h = handle.get()) handleTransform = h->GetComponent<RectTransform>();
  if (RectTransform* h = handleTransform.get()) handleSize = h->rect().width;
  float width = toggle ? toggle->rect().width : 0.0f;
  // Measured from the centre: a toggle 100 wide, a handle 40 wide and an offset of 8 give 50 - 20
  // - 8 = 22 for on and -22 for off.
  onPosX = width / 2.0f - handleSize / 2.0f - handleOffset;
  offPosX = -onPosX;

  // The name is the save key, so renaming the object drops its saved state, and two objects with
  // one name share it. An object named ToggleMusic shares the key that Settings::Start reads.
  const std::string& key = gameObject()->name();
  const std::string firstKey = "ToggleFirst" + key;
  // On the first run the isOn set in the scene becomes the saved value, replacing whatever the key
  // held; afterwards the saved value wins.
  if (PlayerPrefs::GetInt(firstKey, 1) == 1) {
    PlayerPrefs::SetInt(key, isOn ? 1 : 0);
    Debug::Log("First Time Opening");
    PlayerPrefs::SetInt(firstKey, 0);
  } else {
    Debug::Log("NOT First Time Opening");
    isOn = PlayerPrefs::GetInt(key, 0) == 1;
  }
}

void ToggleController::Start() {
  PaintResting();
  Apply();
}

// Further taps during the animation change nothing, since the flag is already up.
void ToggleController::Switching() { switching = true; }

void ToggleController::Update() {
  if (!switching) return;
  // Both icons must be active while one fades out and the other fades in.
  if (GameObject* i = onIcon.get()) i->SetActive(true);
  if (GameObject* i = offIcon.get()) i->SetActive(true);
  // Real frame time: the switch also finishes in a paused game (the pause panel's settings).
  const float step = speed * Time::unscaledDeltaTime;
  const Color from = isOn ? onColorBg : offColorBg;
  const Color to = isOn ? offColorBg : onColorBg;
  // t advances four times a frame, so the background trails the icons and the handle leads. With
  // speed 2 and a frame of 0.02 s, step is 0.04 and t grows by 0.16 a frame, passing 1 in the
  // seventh.
  t += step;
  if (Image* bg = toggleBgImage.get()) bg->color = Color::Lerp(from, to, t);
  t += step;
  SetIconAlpha(onIcon.get(), isOn ? Mathf::Lerp(1.0f, 0.0f, t) : Mathf::Lerp(0.0f, 1.0f, t));
  t += step;
  SetIconAlpha(offIcon.get(), isOn ? Mathf::Lerp(0.0f, 1.0f, t) : Mathf::Lerp(1.0f, 0.0f, t));
  t += step;
  if (RectTransform* h = handleTransform.get()) {
    float x = isOn ? Mathf::Lerp(onPosX, offPosX, t) : Mathf::Lerp(offPosX, onPosX, t);
    h->anchoredPosition = Vector2(x, 0.0f);
  }
  if (t > 1.0f) {
    switching = false;
    t = 0.0f;
    // Flipped only at the end, because the blends above take their direction from isOn.
    isOn = !isOn;
    Debug::Log(Str(isOn));
    Apply();
  }
  // Runs on each animated frame and stores the old state until the frame that flips it.
  PlayerPrefs::SetInt(gameObject()->name(), isOn ? 1 : 0);
}

void ToggleController::PaintResting() {
  if (Image* bg = toggleBgImage.get()) bg->color = isOn ? onColorBg : offColorBg;
  if (RectTransform* h = handleTransform.get()) h->anchoredPosition = Vector2(isOn ? onPosX : offPosX, 0.0f);
  if (GameObject* i = onIcon.get()) {
    i->SetActive(isOn);
    // Restores full opacity, which a fade may have lowered.
    SetIconAlpha(i, 1.0f);
  }
  if (GameObject* i = offIcon.get()) {
    i->SetActive(!isOn);
    SetIconAlpha(i, 1.0f);
  }
}

void ToggleController::Apply() {
  Settings* settings = Settings::instance;
  // The flags are independent, so one switch may drive several settings. Without a settings object
  // the static steps are used, and the null source makes ApplyMusic turn to the sound manager.
  if (Audio) settings ? settings->checkMusic(isOn) : Settings::ApplyMusic(nullptr, isOn);
  if (Graphic) settings ? settings->changeQuality(isOn) : Settings::ApplyQuality(isOn);
  if (vibrator) settings ? settings->checkVibrator(isOn) : Settings::ApplyVibrator(isOn);
}

void ToggleController::SetIconAlpha(GameObject* icon, float alpha) {
  if (!icon) return;
  // The sl:: prefix is needed because the member Graphic hides the type of that name here.
  if (sl::Graphic* g = icon->GetComponent<sl::Graphic>()) g->color.a = alpha;
}

}  // namespace sl::game
