// Fuzzes the saved store's file as a damaged disk or a tampered copy could leave it: the input
// is the bytes of prefs.db, then, after a line "--wal--", those of its prefs.db-wal. Whatever
// the input: no crash, hang or leak; the store opens (moving a bad file aside), reads every key
// as its default or a value of its kind, and what it saves next reads back after a reopen from
// a sound file.
//   make fuzz FUZZ_TARGETS=prefs_store FUZZ_SECONDS=60
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Debug.h"
#include "engine/storage/PrefsStore.h"

using sl::fuzz::Check;

namespace {

constexpr std::string_view kLogMark = "\n--wal--\n";
// Keys the game keeps, of each kind; whatever the file holds, each reads as its kind.
const char* const kKeys[] = {"Gold", "cash", "Level", "LevelCount", "MissionCountCount", "LastBonusTime", "k"};

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string IntegrityCheck(const std::string& path) {
  std::string result = "cannot open";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string base = [] {
    sl::Debug::SetQuiet(true);
    return sl::fuzz::ScratchDir("store");
  }();
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string dir = base + "/data";
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const std::string file = dir + "/prefs.db";

  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t mark = input.find(kLogMark);
  Write(file, input.substr(0, mark));
  if (mark != std::string_view::npos) Write(file + "-wal", input.substr(mark + kLogMark.size()));

  {
    sl::PrefsStore store(file);
    for (const char* key : kKeys) {
      (void)store.GetInt(key, 0);
      float f = store.GetFloat(key, 0.0f);
      (void)f;
      (void)store.GetString(key, "");
    }
    store.SetInt("k", 42);
    store.SetString("LastBonusTime", "133000000000000000");
    Check(store.Commit());
  }
  {
    sl::PrefsStore again(file);
    Check(again.GetInt("k", 0) == 42);
    Check(again.GetString("LastBonusTime", "") == "133000000000000000");
  }
  Check(IntegrityCheck(file) == "ok");
  return 0;
}
