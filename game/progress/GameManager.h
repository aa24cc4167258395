#pragma once
// Mission progress, consumables, sound and vibration flags, the remote tunables and the gift
// timer in the saved store, plus two run-time fields that live for the program run. Reads keep
// to the ranges of SavedRules.
#include <chrono>
#include <cstdint>
#include <string>

namespace sl::game {

class GameManager {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Span = std::chrono::system_clock::duration;

  // Run-time state, not saved.
  static inline bool isGameOver = false;
  static inline int _score = 0;
  static int score() { return _score; }
  static void SetScore(int v) { _score = v; }

  static int Stage();
  static void SetStage(int v);
  static int MissionCount();
  static void SetMissionCount(int v);
  static int Grenade();
  static void SetGrenade(int v);
  static int Health();
  static void SetHealth(int v);

  // Flags: on when the stored value is 1 (a missing key reads as 1); writers store 1 or 0.
  static bool Sound();
  static void SetSound(bool on);
  static bool Vibration();
  static void SetVibration(bool on);
  static bool FastShoot();
  static void SetFastShoot(bool on);

  // Remote tunables and their saved copies.
  static float AddTimeM3();
  static void SetAddTimeM3(float v);
  static float AddTimeM5();
  static void SetAddTimeM5(float v);
  static float AddTimeM6();
  static void SetAddTimeM6(float v);
  static float DeadTimeM7();
  static void SetDeadTimeM7(float v);
  static float AlarmTimeM2();
  static void SetAlarmTimeM2(float v);
  static float GunShotErrorRate();
  static void SetGunShotErrorRate(float v);
  static int AdsPeriod();
  static void SetAdsPeriod(int v);
  static std::string TurkishText();
  static void SetTurkishText(const std::string& v);

  // The gift timer, kept as the decimal text of a FILETIME (100 ns ticks since 1601-01-01 UTC).
  // A missing or unreadable value reads as now.
  static TimePoint NextGiftTime();
  static void SetNextGiftTime(TimePoint t);
  static Span RemendingTimeSpanForGift();
  static bool GiftAvalible();

  static int HighScore();
  static void SetHighScore(int v);
  static int Apple();
  static void SetApple(int v);
  static int SelectedKnifeIndex();
  static void SetSelectedKnifeIndex(int v);
  static int SelectedPlayerIndex();
  static void SetSelectedPlayerIndex(int v);

  // FILETIME conversions (exposed for tests).
  static int64_t ToFileTime(TimePoint t);
  static TimePoint FromFileTime(int64_t fileTime);
};

}  // namespace sl::game
