/*
 * Reads and writes mission progress, flags, remote tunables, the gift timer and a few counters,
 * each under its own key of PlayerPrefs. Values with a rule are read through SavedValue, which may
 * write a replacement back, while the setters store what they are given, so a range is enforced at
 * the next read and not at the write. The gift timer is converted to FILETIME text on the way in
 * and back on the way out. Nothing is cached here, so a change is seen by the next call.
 */
#include "game/progress/GameManager.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/SavedValue.h"

namespace sl::game {

namespace {
// The test is for exactly 1, not for non-zero, so a stored 2 reads as off.
bool Flag(const char* key) { return PlayerPrefs::GetInt(key, 1) == 1; }
void SetFlag(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }

// 100 ns ticks between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
}  // namespace

// The getter takes its key from the rule and the setter spells it out; the two must stay the same,
// or a written value is never read back. This holds for each ruled pair below.
int GameManager::Stage() { return SavedValue::Read(SavedRules::Stage); }
void GameManager::SetStage(int v) { PlayerPrefs::SetInt("_stage", v); }
// 0 stands for "before the first entry into the game scene", which adds one to it and counts
// the first stage; after that a 0 would play a mission with no enemies and no end.
int GameManager::MissionCount() {
  // Reads "_stage" directly, so this test cannot trigger the replacement that Stage() may make.
  // With FirstLogin 1 and _stage 3 the lower bound below becomes 1, and a saved 0 is then replaced
  // by the rule's fallback.
  const bool entered = PlayerPrefs::GetInt("FirstLogin", 0) == 1 && PlayerPrefs::GetInt("_stage", 0) >= 1;
  // The raised bound applies to a stored value only; a missing key still gives the rule's missing
  // value.
  return SavedValue::Read(SavedRules::MissionCount, entered ? 1 : SavedRules::MissionCount.lo);
}
void GameManager::SetMissionCount(int v) { PlayerPrefs::SetInt("MissionCountCount", v); }
int GameManager::Grenade() { return SavedValue::Read(SavedRules::Grenade); }
void GameManager::SetGrenade(int v) { PlayerPrefs::SetInt("GrenadeCount", v); }
int GameManager::Health() { return SavedValue::Read(SavedRules::Health); }
void GameManager::SetHealth(int v) { PlayerPrefs::SetInt("HealthCount", v); }

bool GameManager::Sound() { return Flag("GameSound"); }
void GameManager::SetSound(bool on) { SetFlag("GameSound", on); }
bool GameManager::Vibration() { return Flag("GameVibration"); }
void GameManager::SetVibration(bool on) { SetFlag("GameVibration", on); }
bool GameManager::FastShoot() { return Flag("ToggleMod"); }
void GameManager::SetFastShoot(bool on) { SetFlag("ToggleMod", on); }

// Reading a tunable can also write: a stored value outside its rule is replaced by the fallback,
// with a warning, the first time it is read.
float GameManager::AddTimeM3() { return SavedValue::Read(SavedRules::AddTimeM3); }
void GameManager::SetAddTimeM3(float v) { PlayerPrefs::SetFloat("AddTimeM3_firebase", v); }
float GameManager::AddTimeM5() { return SavedValue::Read(SavedRules::AddTimeM5); }
void GameManager::SetAddTimeM5(float v) { PlayerPrefs::SetFloat("AddTimeM5_firebase", v); }
float GameManager::AddTimeM6() { return SavedValue::Read(SavedRules::AddTimeM6); }
void GameManager::SetAddTimeM6(float v) { PlayerPrefs::SetFloat("AddTimeM6_firebase", v); }
float GameManager::DeadTimeM7() { return SavedValue::Read(SavedRules::DeadTimeM7); }
void GameManager::SetDeadTimeM7(float v) { PlayerPrefs::SetFloat("DeadTimeM7_firebase", v); }
float GameManager::AlarmTimeM2() { return SavedValue::Read(SavedRules::AlarmTimeM2); }
void GameManager::SetAlarmTimeM2(float v) { PlayerPrefs::SetFloat("AlarmTimeM2_firebase", v); }
float GameManager::GunShotErrorRate() { return SavedValue::Read(SavedRules::GunShotErrorRate); }
void GameManager::SetGunShotErrorRate(float v) { PlayerPrefs::SetFloat("GunShotErrorRate_firebase", v); }
int GameManager::AdsPeriod() { return SavedValue::Read(SavedRules::AdsPeriod); }
void GameManager::SetAdsPeriod(int v) { PlayerPrefs::SetInt("AdsPeriod_firebase", v); }
// Text has no rule, so it is returned just as it was stored.
std::string GameManager::TurkishText() { return PlayerPrefs::GetString("TurkishText_Firebase", ""); }
void GameManager::SetTurkishText(const std::string& v) { PlayerPrefs::SetString("TurkishText_Firebase", v); }

// Relies on system_clock counting from 1970-01-01 UTC. Anything finer than 100 ns is cut off. One
// second after that epoch is 10000000 ticks, which gives 116444736010000000.
int64_t GameManager::ToFileTime(TimePoint t) {
  return std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() + kEpochDifference;
}

GameManager::TimePoint GameManager::FromFileTime(int64_t fileTime) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Ticks(fileTime - kEpochDifference)));
}

// The clock is read once and serves both as the default text and as the result for an unreadable
// value. Neither case writes to the store.
GameManager::TimePoint GameManager::NextGiftTime() {
  TimePoint now = std::chrono::system_clock::now();
  std::string nowText = std::to_string(ToFileTime(now));
  std::string text = PlayerPrefs::GetString("LastBonusTime", nowText);
  int64_t value = 0;
  // The end check refuses trailing characters, so "123abc" is unreadable although its digits
  // parse; a number too large for int64_t is reported in ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    // An unreadable timer must not stop the game: the gift is due now.
    Debug::LogError("LastBonusTime \"" + text + "\" is not a FILETIME value; the gift is due now.");
    return now;
  }
  return FromFileTime(value);
}

// Kept as text because a FILETIME needs 64 bits, more than the int of SetInt holds.
void GameManager::SetNextGiftTime(TimePoint t) { PlayerPrefs::SetString("LastBonusTime", std::to_string(ToFileTime(t))); }

GameManager::Span GameManager::RemendingTimeSpanForGift() {
  TimePoint next = NextGiftTime();
  // The clock is read after the timer, so a timer that reads as now gives zero or slightly less
  // and counts as due. An overdue gift gives a negative span.
  return next - std::chrono::system_clock::now();
}

bool GameManager::GiftAvalible() {
  return RemendingTimeSpanForGift() <= Span::zero();
}

// The values from here on have no rule: they are read directly, with 0 for a missing key, and are
// neither checked nor replaced.
int GameManager::HighScore() { return PlayerPrefs::GetInt("Player's HighScore", 0); }
void GameManager::SetHighScore(int v) { PlayerPrefs::SetInt("Player's HighScore", v); }
int GameManager::Apple() { return PlayerPrefs::GetInt("Player's Apple", 0); }
void GameManager::SetApple(int v) { PlayerPrefs::SetInt("Player's Apple", v); }
int GameManager::SelectedKnifeIndex() { return PlayerPrefs::GetInt("SelectedKnifeIndex", 0); }
void GameManager::SetSelectedKnifeIndex(int v) { PlayerPrefs::SetInt("SelectedKnifeIndex", v); }
int GameManager::SelectedPlayerIndex() { return PlayerPrefs::GetInt("SelectedPlayerIndex", 0); }
void GameManager::SetSelectedPlayerIndex(int v) { PlayerPrefs::SetInt("SelectedPlayerIndex", v); }

}  // namespace sl::game
