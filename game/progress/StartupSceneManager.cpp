/*
 * Seeds the saved data on a first run and then moves on to the next scene. The seeding is done in
 * Awake and the load in Start, so the next scene finds the defaults already written.
 */
#include "game/progress/StartupSceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void StartupSceneManager::Reflect(TypeBuilder<StartupSceneManager>& t) { t.Field("NextLevel", &StartupSceneManager::NextLevel); }

void StartupSceneManager::Awake() { FirstRunSetup(); }

void StartupSceneManager::FirstRunSetup() {
  // A missing key reads as 1, which is what marks a first run; later runs find the 0 written at
  // the end and leave the player's data untouched.
  if (PlayerPrefs::GetInt("FIRSTTIMEOPENING", 1) != 1) {
    Debug::Log("NOT First Time Opening");
    return;
  }
  PlayerPrefs::SetInt("_Status0", 1);
  PlayerPrefs::SetInt("_Eguipped", 0);
  PlayerPrefs::SetInt("_Eguipped_badge", 100);
  GameManager::SetGrenade(2);
  // LevelCount 1400 and Level 1 are also the fallbacks in SavedRules, so change them in both
  // places.
  PlayerPrefs::SetFloat("LevelCount", 1400.0f);
  PlayerPrefs::SetInt("Level", 1);
  Debug::Log("First Time Opening");
  PlayerPrefs::SetInt("ToggleHDGraphic", 1);
  PlayerPrefs::SetInt("ToggleMusic", 1);
  PlayerPrefs::SetInt("ToggleVibration", 1);
  GameManager::SetFastShoot(true);
  GameManager::SetAdsPeriod(2);
  GameManager::SetTurkishText("Salamlar");
  GameManager::SetGunShotErrorRate(0.01f);
  GameManager::SetAlarmTimeM2(5.0f);
  GameManager::SetDeadTimeM7(14.0f);
  GameManager::SetAddTimeM6(16.0f);
  GameManager::SetAddTimeM5(16.0f);
  GameManager::SetAddTimeM3(16.0f);
  // Written last, so a setup that was cut short is repeated in full on the next start.
  PlayerPrefs::SetInt("FIRSTTIMEOPENING", 0);
}

void StartupSceneManager::Start() {
  if (!NextLevel.empty()) SceneManager::LoadScene(NextLevel);
}

}  // namespace sl::game
