#include "game/progress/PlayerData.h"

#include "engine/storage/PlayerPrefs.h"

namespace sl::game {

int PlayerData::Gold() { return PlayerPrefs::GetInt("Gold", 0); }
void PlayerData::SetGold(int v) { PlayerPrefs::SetInt("Gold", v); }
int PlayerData::Cash() { return PlayerPrefs::GetInt("cash", 0); }
void PlayerData::SetCash(int v) { PlayerPrefs::SetInt("cash", v); }
int PlayerData::Level() { return PlayerPrefs::GetInt("Level", 0); }
void PlayerData::SetLevel(int v) { PlayerPrefs::SetInt("Level", v); }
float PlayerData::LevelCount() { return PlayerPrefs::GetFloat("LevelCount", 0.0f); }
void PlayerData::SetLevelCount(float v) { PlayerPrefs::SetFloat("LevelCount", v); }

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
