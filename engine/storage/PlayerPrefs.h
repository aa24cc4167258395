#pragma once
// The game's saved settings: static typed access to one store of int, float and string values
// kept in "prefs.db" in the data folder. Reads come from memory; writes reach the file in one
// transaction at the end of every frame that wrote something, and on pause and quit (through
// PlayerPrefsSystem, created when the store opens). With no Application running, Save() commits.
// Main thread only.
#include <string>

namespace sl {

class PrefsStore;

class PlayerPrefs {
 public:
  // Opens the store of the data folder in use now, recovering it as PrefsStore describes (a
  // corrupt file is moved aside), so that this happens before the first frame rather than at
  // the first read. Any other call opens it too; nothing happens while it is open.
  static void Open();
  // Writing replaces the key's value and its kind.
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  // A missing key, or one holding another kind, reads as the default given.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits every pending write now (may wait milliseconds for a background checkpoint).
  static void Save();
  // Commits, folds the log into the file and closes it; the next call opens the store again
  // from the data folder in use then (tools and tests that switch folders).
  static void Close();

 private:
  friend class PlayerPrefsSystem;
  // The store, opened on first use; hooks the frame loop when an Application runs.
  static PrefsStore& Store();
  // The store if it is open, else null.
  static PrefsStore* OpenStore();
};

}  // namespace sl
