/*
 * Reads saved numbers against a rule and repairs the store when a value breaks it. A missing key
 * gives the rule's missing value without a write or a warning; a value of another kind or out of
 * range is logged, overwritten with the fallback and returned as that. Add builds on Read, so a
 * bad balance is repaired before the amount is added.
 */
#include "game/progress/SavedValue.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::game {

namespace {

// A present key that reads as each of two defaults holds a value of another kind.
bool HoldsAnotherIntKind(const char* key) {
  // A real int gives the same answer twice: a stored 0 fails the second test and a stored 1 the
  // first.
  return PlayerPrefs::GetInt(key, 0) == 0 && PlayerPrefs::GetInt(key, 1) == 1;
}
bool HoldsAnotherFloatKind(const char* key) {
  return PlayerPrefs::GetFloat(key, 0.0f) == 0.0f && PlayerPrefs::GetFloat(key, 1.0f) == 1.0f;
}

// Only logs; the caller stores the fallback.
template <class T>
void Replace(const char* key, const std::string& why, T fallback, const std::string& range) {
  Debug::LogWarning("Saved \"" + std::string(key) + "\" " + why + ", outside " + range + "; using " + Str(fallback));
}

}  // namespace

int SavedValue::Read(const SavedInt& rule) { return Read(rule, rule.lo); }

// The caller's lo replaces the rule's lower limit for the check only. The fallback is not compared
// with it, so it must itself lie at or above any lo passed in.
int SavedValue::Read(const SavedInt& rule, int lo) {
  if (!PlayerPrefs::HasKey(rule.key)) return rule.missing;
  const std::string range = "[" + Str(lo) + ", " + Str(rule.hi) + "]";
  if (HoldsAnotherIntKind(rule.key)) {
    Replace(rule.key, "is not a whole number", rule.fallback, range);
  } else {
    const int v = PlayerPrefs::GetInt(rule.key, rule.missing);
    if (v >= lo && v <= rule.hi) return v;
    Replace(rule.key, "is " + Str(v), rule.fallback, range);
  }
  PlayerPrefs::SetInt(rule.key, rule.fallback);
  return rule.fallback;
}

float SavedValue::Read(const SavedFloat& rule) {
  if (!PlayerPrefs::HasKey(rule.key)) return rule.missing;
  const std::string range = "[" + Str(rule.lo) + ", " + Str(rule.hi) + "]";
  if (HoldsAnotherFloatKind(rule.key)) {
    Replace(rule.key, "is not a number", rule.fallback, range);
  } else {
    const float v = PlayerPrefs::GetFloat(rule.key, rule.missing);
    if (rule.Holds(static_cast<double>(v))) return v;
    Replace(rule.key, "is " + Str(v), rule.fallback, range);
  }
  PlayerPrefs::SetFloat(rule.key, rule.fallback);
  return rule.fallback;
}

int SavedValue::Add(const SavedInt& rule, int amount) {
  // Summed in long long so that it cannot overflow: 2147483647 + 1 stays 2147483648 and is then
  // clamped to the rule's upper limit.
  const long long sum = static_cast<long long>(Read(rule)) + amount;
  const int v = static_cast<int>(std::clamp<long long>(sum, rule.lo, rule.hi));
  PlayerPrefs::SetInt(rule.key, v);
  return v;
}

}  // namespace sl::game
