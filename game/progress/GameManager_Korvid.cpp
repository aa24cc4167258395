/*
 * Registers the fields of the game scene's score component under names and keeps a static pointer
 * to the live instance. The sound and vibration members forward to GameManager, so both classes
 * share the same saved flags. The pointer is set in Awake and cleared in OnDestroy, so code using
 * it must allow for null outside that span.
 */
#include "game/progress/GameManager_Korvid.h"

#include "engine/core/GameObject.h"
#include "game/progress/GameManager.h"

namespace sl::game {

// The registered names are spelled out apart from the members, so renaming a member does not
// change its registered name.
void GameManager_Korvid::Reflect(TypeBuilder<GameManager_Korvid>& t) {
  t.Field("KillScore", &GameManager_Korvid::KillScore);
  t.Field("HeadShootScore", &GameManager_Korvid::HeadShootScore);
  t.Field("BarelScore", &GameManager_Korvid::BarelScore);
  t.Field("CarScore", &GameManager_Korvid::CarScore);
  t.Field("BossScore", &GameManager_Korvid::BossScore);
  t.Field("TimeScore", &GameManager_Korvid::TimeScore);
  t.Field("KillReward", &GameManager_Korvid::KillReward);
  t.Field("BossReward", &GameManager_Korvid::BossReward);
  t.Field("HeadShootReward", &GameManager_Korvid::HeadShootReward);
  t.Field("BarelReward", &GameManager_Korvid::BarelReward);
  t.Field("CarReward", &GameManager_Korvid::CarReward);
  t.Field("TimeReward", &GameManager_Korvid::TimeReward);
  t.Field("KillCount", &GameManager_Korvid::KillCount);
  t.Field("HeadshootCount", &GameManager_Korvid::HeadshootCount);
  t.Field("BarelCount", &GameManager_Korvid::BarelCount);
  t.Field("CarCount", &GameManager_Korvid::CarCount);
  t.Field("SelectedPlayer", &GameManager_Korvid::SelectedPlayer);
  t.Field("gamePlay", &GameManager_Korvid::gamePlay);
}

bool GameManager_Korvid::Sound() { return GameManager::Sound(); }
void GameManager_Korvid::SetSound(bool on) { GameManager::SetSound(on); }
bool GameManager_Korvid::Vibration() { return GameManager::Vibration(); }
void GameManager_Korvid::SetVibration(bool on) { GameManager::SetVibration(on); }

void GameManager_Korvid::Awake() { instance = this; }

void GameManager_Korvid::OnDestroy() {
  // If a second instance has awoken meanwhile, the pointer is already its own; destroying the
  // first must not clear it.
  if (instance == this) instance = nullptr;
}

}  // namespace sl::game
