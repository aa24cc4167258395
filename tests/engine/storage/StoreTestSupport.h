#pragma once
// Helpers for the store tests: a throw-away data folder, a reader of the store file through a
// connection of the test's own, and a runner for work that must happen in a child process.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Paths.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::test {

// A fresh data folder "<tmp>/data" for one test; the store is closed on entry and exit.
class StoreFolder {
 public:
  StoreFolder() {
    char pattern[] = "/tmp/scopeline-store-XXXXXX";
    root_ = mkdtemp(pattern);
    chmod(root_.c_str(), 0755);  // reachable by a child that gives up root
    dir_ = root_ + "/data";
    PlayerPrefs::Close();
    Paths::SetDataDir(dir_);
  }
  ~StoreFolder() {
    PlayerPrefs::Close();
    chmod(dir_.c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;

  const std::string& dir() const { return dir_; }
  std::string file() const { return dir_ + "/prefs.db"; }

 private:
  std::string root_;
  std::string dir_;
};

struct FileRow {
  int kind = 0;       // 1 int, 2 float, 3 string
  std::string text;   // the value as SQLite prints it
};

// Every row of a store file as a separate reader sees it (what has been committed).
inline std::map<std::string, FileRow> FileRows(const std::string& path) {
  std::map<std::string, FileRow> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_bytes(q, 0));
        FileRow row;
        row.kind = sqlite3_column_int(q, 1);
        const unsigned char* t = sqlite3_column_text(q, 2);
        row.text.assign(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(q, 2));
        rows[key] = row;
      }
    }
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return rows;
}

// "ok" for a sound file, else SQLite's first complaint.
inline std::string IntegrityCheck(const std::string& path) {
  std::string result = "cannot open";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return result;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs fn in a forked child and returns its exit code (-1 if it did not exit normally). The
// child reports its own failures on standard error.
inline int RunInChild(const std::function<int()>& fn) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For code running in a child: reports a failed condition and makes the child exit with 1.
#define STORE_CHILD_CHECK(cond)                                                  \
  do {                                                                          \
    if (!(cond)) {                                                              \
      std::fprintf(stderr, "%s:%d: child check failed: %s\n", __FILE__, __LINE__, #cond); \
      return 1;                                                                 \
    }                                                                           \
  } while (0)

}  // namespace sl::test
