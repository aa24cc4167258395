#pragma once
// The range each saved number of the game may hold, and the reads that keep to it. A saved
// value out of its range, or of another kind than the key's, is logged once and replaced in
// the store by the key's fallback (its first-run value, else its missing-key default); a
// missing key reads as its missing-key default, as always.
#include <climits>
#include <cfloat>

namespace sl::game {

struct SavedInt {
  const char* key;
  int missing;   // read when the key is absent
  int lo, hi;    // the values it may hold
  int fallback;  // replaces a value out of range
  bool Holds(long long v) const { return v >= lo && v <= hi; }
};

struct SavedFloat {
  const char* key;
  float missing;
  float lo, hi;  // [Limit: finite]
  float fallback;
  bool Holds(double v) const { return v >= static_cast<double>(lo) && v <= static_cast<double>(hi); }
};

namespace SavedRules {
// Balances and level; arithmetic on them stays within these.
inline constexpr SavedInt Gold{"Gold", 0, 0, INT_MAX, 0};
inline constexpr SavedInt Cash{"cash", 0, 0, INT_MAX, 0};
inline constexpr int kMaxLevel = 1000000;
inline constexpr SavedInt Level{"Level", 0, 0, kMaxLevel, 1};
inline constexpr SavedFloat LevelCount{"LevelCount", 0.0f, FLT_MIN, FLT_MAX, 1400.0f};
// Mission progress and consumables.
inline constexpr int kMissions = 8;
inline constexpr SavedInt MissionCount{"MissionCountCount", 0, 0, kMissions, 1};
inline constexpr SavedInt Stage{"_stage", 0, 0, INT_MAX - 1, 0};
inline constexpr SavedInt Grenade{"GrenadeCount", 0, 0, 3, 0};
inline constexpr SavedInt Health{"HealthCount", 0, 0, 1, 0};
// Remote tunables [Units: s] unless said otherwise.
inline constexpr float kMaxTunableSeconds = 3600.0f;
inline constexpr SavedFloat AddTimeM3{"AddTimeM3_firebase", 0.0f, 0.0f, kMaxTunableSeconds, 16.0f};
inline constexpr SavedFloat AddTimeM5{"AddTimeM5_firebase", 0.0f, 0.0f, kMaxTunableSeconds, 16.0f};
inline constexpr SavedFloat AddTimeM6{"AddTimeM6_firebase", 0.0f, 0.0f, kMaxTunableSeconds, 16.0f};
inline constexpr SavedFloat DeadTimeM7{"DeadTimeM7_firebase", 0.0f, 0.0f, kMaxTunableSeconds, 14.0f};
inline constexpr SavedFloat AlarmTimeM2{"AlarmTimeM2_firebase", 0.0f, 0.0f, kMaxTunableSeconds, 5.0f};
// A spread of one is 45 degrees either way.
inline constexpr SavedFloat GunShotErrorRate{"GunShotErrorRate_firebase", 0.0f, 0.0f, 1.0f, 0.01f};
// Scene loads between interstitials.
inline constexpr SavedInt AdsPeriod{"AdsPeriod_firebase", 0, 0, 10000, 2};
}  // namespace SavedRules

class SavedValue {
 public:
  // The stored value; a missing key reads as rule.missing. lo overrides the rule's lower end.
  static int Read(const SavedInt& rule);
  static int Read(const SavedInt& rule, int lo);
  static float Read(const SavedFloat& rule);
  // current + amount, kept within the rule's range (balances never wrap).
  static int Add(const SavedInt& rule, int amount);
};

}  // namespace sl::game
