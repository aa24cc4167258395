/*
 * Maps each currency and statistic to one key of PlayerPrefs. Gold, cash, level and level count
 * are read through SavedValue, which checks the stored value and replaces a bad one, while the
 * statistics are read directly with zero as default. The setters store their argument unchecked,
 * so of the writers only AddGold and AddCash limit the value before it is stored.
 */
#include "game/progress/PlayerData.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/progress/SavedValue.h"

namespace sl::game {

int PlayerData::Gold() { return SavedValue::Read(SavedRules::Gold); }
void PlayerData::SetGold(int v) { PlayerPrefs::SetInt("Gold", v); }
// A price is paid with a negative amount, and the result stops at the rule's limits: 50 gold with
// -80 leaves 0, not -30. A caller that must refuse a price the player cannot pay has to compare it
// with Gold() first.
int PlayerData::AddGold(int amount) { return SavedValue::Add(SavedRules::Gold, amount); }
int PlayerData::Cash() { return SavedValue::Read(SavedRules::Cash); }
void PlayerData::SetCash(int v) { PlayerPrefs::SetInt("cash", v); }
int PlayerData::AddCash(int amount) { return SavedValue::Add(SavedRules::Cash, amount); }
int PlayerData::Level() { return SavedValue::Read(SavedRules::Level); }
void PlayerData::SetLevel(int v) { PlayerPrefs::SetInt("Level", v); }
float PlayerData::LevelCount() { return SavedValue::Read(SavedRules::LevelCount); }
void PlayerData::SetLevelCount(float v) { PlayerPrefs::SetFloat("LevelCount", v); }

// Changing one of these key strings makes values already saved under the old one read as zero.
int PlayerData::XP() { return PlayerPrefs::GetInt("xp", 0); }
void PlayerData::SetXP(int v) { PlayerPrefs::SetInt("xp", v); }
int PlayerData::Score() { return PlayerPrefs::GetInt("Score", 0); }
void PlayerData::SetScore(int v) { PlayerPrefs::SetInt("Score", v); }
int PlayerData::Kill() { return PlayerPrefs::GetInt("Kill", 0); }
void PlayerData::SetKill(int v) { PlayerPrefs::SetInt("Kill", v); }
int PlayerData::Dead() { return PlayerPrefs::GetInt("Dead", 0); }
void PlayerData::SetDead(int v) { PlayerPrefs::SetInt("Dead", v); }
int PlayerData::Barel() { return PlayerPrefs::GetInt("Barel", 0); }
void PlayerData::SetBarel(int v) { PlayerPrefs::SetInt("Barel", v); }
int PlayerData::Car() { return PlayerPrefs::GetInt("Car", 0); }
void PlayerData::SetCar(int v) { PlayerPrefs::SetInt("Car", v); }
int PlayerData::Victory() { return PlayerPrefs::GetInt("Victory", 0); }
void PlayerData::SetVictory(int v) { PlayerPrefs::SetInt("Victory", v); }
int PlayerData::Defeat() { return PlayerPrefs::GetInt("Defeat", 0); }
void PlayerData::SetDefeat(int v) { PlayerPrefs::SetInt("Defeat", v); }
float PlayerData::PlayingTime() { return PlayerPrefs::GetFloat("PlayingTime", 0.0f); }
void PlayerData::SetPlayingTime(float v) { PlayerPrefs::SetFloat("PlayingTime", v); }

}  // namespace sl::game
