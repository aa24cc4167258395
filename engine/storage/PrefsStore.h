#pragma once
// The saved settings: a table of keys, each holding one int, float or string, kept in memory and
// in one SQLite file. Reads come from memory; writes change memory at once and reach the file at
// the next Commit, all of them in one transaction. Main thread only.
#include <memory>
#include <string>

namespace sl {

class PrefsStore {
 public:
  // Opens or creates the file at path and loads it. A file that fails SQLite's integrity check,
  // is cut short, is no database or holds anything but the store's table (a folder in its place
  // too) is moved aside to "<path>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and -shm), an error
  // line names both and the store starts empty; a -wal that cannot be its log goes aside alone.
  // Rows not of their kind are named in one warning, read as defaults and removed at the next
  // commit. A file that cannot be opened for writing is read if it is sound, logged once, and the
  // store runs on memory.
  explicit PrefsStore(std::string path);
  // Flush(), then closes the file.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Writing replaces the key's value and its kind.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  // A missing key, or one holding another kind, reads as the default given.
  int GetInt(const std::string& key, int defaultValue) const;
  float GetFloat(const std::string& key, float defaultValue) const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // True while some write has not reached the file.
  bool pending() const;
  // Writes every change since the last good commit in one transaction (nothing when there is
  // none). On failure the changes stay pending for a later commit, the first failure is logged
  // and later commits wait a second before trying again; the first commit that works again says
  // so. Returns true when nothing is pending.
  bool Commit();
  // Commit that tries the file at once, even within the wait after a failure, after waiting
  // for a background pass in progress (milliseconds; tools, pause and quit).
  bool Save();
  // Save, then folds the whole log into the file on this thread (pause and quit; may take
  // milliseconds).
  bool Flush();
  // Flush, and with startLog begins the next log at once, so that no later frame pays for that
  // (scene loads).
  bool Fold(bool startLog);

  const std::string& path() const;
  // Pages in the write-ahead log after the last commit (benchmarks and tests).
  int logFrames() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sl
