#pragma once
// Every file operation of the saved store outside SQLite itself: what lies at the store's path,
// the check of a write-ahead log's header against its store, and moving damaged files aside
// under a dated name. A platform whose files work differently replaces only this.
#include <string>

namespace sl {

class StoreFiles {
 public:
  // What lies at a path.
  enum class Entry { Missing, Empty, File, Other };
  static Entry What(const std::string& path);

  // Why the log at logPath cannot belong to the store at dbPath (garbage, another page size, a
  // log beside no store), or empty when it may. A missing or empty log may always.
  static std::string LogProblem(const std::string& dbPath, const std::string& logPath);

  // Why a store file cannot be whole though SQLite would read it as empty (it holds bytes, but
  // less than one page), or empty when it may be.
  static std::string CutShort(const std::string& dbPath);

  // True when this process may write the file (its permissions and the file system allow it).
  static bool Writable(const std::string& path);

  // "<path>.corrupt-YYYYMMDD-HHMMSS", with "-2", "-3"... when that is taken.
  static std::string AsideName(const std::string& path);
  // Renames path to aside; false with the reason when it cannot.
  static bool Move(const std::string& path, const std::string& aside, std::string* error);
  // Moves a store's log and its index after the store ("<aside>-wal", "<aside>-shm"), or
  // removes them when the log is empty (opening the store made it).
  static void MoveLog(const std::string& path, const std::string& aside);
  // Removes the index of a log that is gone (SQLite rebuilds it).
  static void RemoveIndex(const std::string& path);
};

}  // namespace sl
