/*
 * Applies the saved music and quality choices when its scene starts, and counts starts towards the
 * rate prompt. The member methods are thin wrappers around static Apply steps, so other code can
 * run the same steps when instance is null. The prompt's state lives in two saved keys: rateApp
 * ends the asking, rateCount says how near the next prompt is.
 */
#include "game/progress/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/SoundManager.h"
#include "game/progress/VibrationSwitch.h"

namespace sl::game {

void Settings::Reflect(TypeBuilder<Settings>& t) {
  t.Field("Duyuru", &Settings::Duyuru);
  t.Field("Dil", &Settings::Dil);
  t.Field("Music", &Settings::Music);
  t.Field("rateApp", &Settings::rateApp);
  t.Field("RateInterval", &Settings::RateInterval);
  t.Field("_RateCount", &Settings::_RateCount);
  t.Method("changeQuality", &Settings::changeQuality);
  t.Method("checkMusic", &Settings::checkMusic);
  t.Method("checkVibrator", &Settings::checkVibrator);
  t.Method("RateClick", &Settings::RateClick);
  t.Method("DuyuruEnable", &Settings::DuyuruEnable);
}

int Settings::RateCount() { return PlayerPrefs::GetInt("rateCount", 0); }
void Settings::SetRateCount(int v) { PlayerPrefs::SetInt("rateCount", v); }

void Settings::Awake() { instance = this; }

void Settings::OnDestroy() {
  // The newest object takes instance in Awake, so an older one destroyed afterwards must not clear
  // it.
  if (instance == this) instance = nullptr;
}

void Settings::Start() {
  if (PlayerPrefs::GetInt("rateApp", 0) != 0) {
    // Once rateApp is set the counter still grows, but the prompt is no longer reached.
    SetRateCount(RateCount() + 1);
  } else if (RateInterval == RateCount()) {
    // The prompt waits for an answer; the counter stays where it is.
    if (GameObject* panel = rateApp.get()) panel->SetActive(true);
  } else {
    SetRateCount(RateCount() + 1);
  }
  // A missing key reads as 0, so without saved choices the music is stopped and the quality is
  // low.
  checkMusic(PlayerPrefs::GetInt("ToggleMusic", 0) == 1);
  changeQuality(PlayerPrefs::GetInt("ToggleHDGraphic", 0) == 1);
  _RateCount = RateCount();
}

void Settings::changeQuality(bool Quality) { ApplyQuality(Quality); }

void Settings::checkMusic(bool MusicBool) { ApplyMusic(Music.get(), MusicBool); }

void Settings::checkVibrator(bool vibrator) { ApplyVibrator(vibrator); }

void Settings::ApplyQuality(bool high) {
  qualityLevel = high ? 1 : 0;
  QualitySettings::SetQualityLevel(qualityLevel);
}

void Settings::ApplyMusic(AudioSource* music, bool on) {
  // A null source means the sound manager's music; if there is none either, the call does nothing.
  if (!music && SoundManager::instance) music = SoundManager::instance->BackroundMusic.get();
  if (!music) return;
  if (on) {
    // Settings are applied again at each scene start, so a track already playing is left to run
    // on.
    if (!music->isPlaying()) music->Play();
  } else {
    music->Stop();
  }
}

void Settings::ApplyVibrator(bool on) {
  for (VibrationSwitch* v : FindObjectsOfType<VibrationSwitch>(true)) v->SetVibrator(on);
}

void Settings::RateClick(bool press) {
  if (press) {
    Firebase_Analytics::SelectContent("Rate", "Kabul");
    PlayerPrefs::SetInt("rateApp", 1);
    Device& device = Device::Get();
    device.OpenURL(device.storePageUrl());
  } else {
    Firebase_Analytics::SelectContent("Rate", "Sonra");
    // Back to zero, so RateInterval further starts are counted before the prompt returns.
    SetRateCount(0);
  }
}

void Settings::DuyuruEnable() {
  if (Device::Get().systemLanguage() != "Turkish") return;
  if (GameObject* d = Duyuru.get()) d->SetActive(true);
}

}  // namespace sl::game
