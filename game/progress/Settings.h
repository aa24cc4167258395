#pragma once
// The scene's settings object: music, graphics quality, weapon vibration, the rate-the-app
// prompt (counted per start of its scene) and the Turkish announcement.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sl {
class AudioSource;
}

namespace sl::game {

class Settings : public Component {
  SL_OBJECT(Settings, Component)

 public:
  static inline Settings* instance = nullptr;
  // The quality level last applied (0 low, 1 high); -1 before any.
  static inline int qualityLevel = -1;

  ObjectRef<GameObject> Duyuru;  // announcement, shown to Turkish players
  std::string Dil;               // not read by the game
  ObjectRef<AudioSource> Music;  // the scene's background music; none: the sound manager's
  ObjectRef<GameObject> rateApp; // the rate prompt panel
  int RateInterval = 0;          // the start count at which the prompt shows
  int _RateCount = 0;            // copy of the saved counter after the start step

  // Starts counted towards the next prompt ("rateCount").
  static int RateCount();
  static void SetRateCount(int v);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Quality level 1 when true, 0 when false.
  void changeQuality(bool Quality);
  // Plays or stops the music.
  void checkMusic(bool MusicBool);
  // Sets the player's shooting vibration.
  void checkVibrator(bool vibrator);
  // true: "Kabul" (rated; opens the store page); false: "Sonra" (ask again later).
  void RateClick(bool press);
  // Shows the announcement when the device speaks Turkish.
  void DuyuruEnable();

  // The same steps for switches in a scene without a settings object.
  static void ApplyMusic(AudioSource* music, bool on);
  static void ApplyQuality(bool high);
  static void ApplyVibrator(bool on);
};

}  // namespace sl::game
