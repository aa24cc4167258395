// Damaged files, read-only folders and full disks: play goes on and nothing committed is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cctype>

#include "StoreTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

// True for "prefs.db.corrupt-YYYYMMDD-HHMMSS".
bool IsAsideName(const std::string& n) {
  const std::string prefix = "prefs.db.corrupt-";
  const std::string shape = "dddddddd-dddddd";
  // Comparing the size first keeps the indexing below in range. The prefix has 17 characters and
  // the shape 15, so only names of 32 pass; a log moved aside has "-wal" on the end and is left
  // out.
  if (n.size() != prefix.size() + shape.size() || n.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    char c = n[prefix.size() + i];
    // True on a mismatch: a "d" in the shape wants a digit, and anything else must match exactly.
    // The cast is needed because isdigit is undefined for negative char values.
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
  }
  return true;
}

std::vector<std::string> AsideFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (IsAsideName(e.path().filename().string())) found.push_back(e.path().string());
  return found;
}

// Repeats the text until there are at least 8192 bytes, so the result can run slightly over: a
// 20-character text ends at 8200. The text must not be empty, or the loop would never end.
std::string Garbage(const char* text) {
  std::string g;
  while (g.size() < 8192) g += text;
  return g;
}

// A store file of many pages whose table root page is then overwritten.
void WriteDamagedTable(const StoreFolder& folder) {
  // About 40,000 bytes of values, so the table needs many pages below its root.
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
  PlayerPrefs::Close();
  sqlite3* db = nullptr;
  sqlite3_open(folder.file().c_str(), &db);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = 'prefs'",
                     -1, &q, nullptr);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  const long root = sqlite3_column_int(q, 0);
  const long pageSize = sqlite3_column_int(q, 1);
  sqlite3_finalize(q);
  sqlite3_close(db);
  // Page 1 carries the file header and the schema. Overwriting it would test a broken header, not
  // a broken table.
  ASSERT_GT(root, 1);
  std::string bytes = ReadBytes(folder.file());
  ASSERT_GE(static_cast<long>(bytes.size()), root * pageSize);
  // Pages count from 1, so page n starts at (n - 1) * pageSize. With root 2 and pages of 4096
  // bytes, bytes 4096 to 8191 are overwritten.
  std::fill(bytes.begin() + (root - 1) * pageSize, bytes.begin() + root * pageSize, '\xAB');
  WriteBytes(folder.file(), bytes);
}

TEST(StorageRecovery, ACorruptFileIsMovedAsideAndPlayStartsFresh) {
  struct Case {
    const char* name;
    std::function<void(const StoreFolder&)> make;
    bool withLog;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const StoreFolder& f) { WriteBytes(f.file(), Garbage("Not a store at all. ")); }, false},
      {"not a database, with a log",
       [](const StoreFolder& f) {
         WriteBytes(f.file(), Garbage("Not a store at all. "));
         WriteBytes(f.file() + "-wal", Garbage("Nor a log. "));
       },
       true},
      {"damaged table page", WriteDamagedTable, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFolder folder;
    c.make(folder);
    const std::string original = ReadBytes(folder.file());
    // With no log present the stream fails to open and this is an empty string, which is why it is
    // compared only when the case has a log.
    const std::string originalLog = ReadBytes(folder.file() + "-wal");
    LogCapture log;

    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));  // opens the store
    auto aside = AsideFiles(folder.dir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    // The log moves under the same new name as its store plus "-wal", the name under which SQLite
    // looks for it, so the pair stays usable together.
    EXPECT_EQ(fs::exists(aside[0] + "-wal"), c.withLog);
    if (c.withLog) {
      EXPECT_EQ(ReadBytes(aside[0] + "-wal"), originalLog);
    }
    int errors = 0;
    for (const auto& line : log.lines()) {
      if (line.type != LogType::Error) continue;
      ++errors;
      EXPECT_NE(line.text.find(folder.file() + " "), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(aside[0]), std::string::npos) << line.text;
    }
    // Lines of other types are allowed; the error must come exactly once.
    EXPECT_EQ(errors, 1);

    // The fresh store works and keeps what it is given.
    PlayerPrefs::SetInt("Gold", 250);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 250);
    EXPECT_EQ(AsideFiles(folder.dir()).size(), 1u);
    EXPECT_EQ(IntegrityCheck(folder.file()), "ok");
  }
}

TEST(StorageRecovery, AnEmptyFileIsAFreshStoreNotACorruptOne) {
  StoreFolder folder;
  // SQLite treats a file of zero bytes as a new database, so there is nothing here to keep or
  // report.
  WriteBytes(folder.file(), "");
  LogCapture log;
  PlayerPrefs::SetInt("Level", 3);
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
  EXPECT_TRUE(AsideFiles(folder.dir()).empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(StorageRecovery, AReadOnlyFolderIsLoggedOnceAndPlayGoesOn) {
  StoreFolder folder;
  PlayerPrefs::SetInt("Gold", 5);
  PlayerPrefs::Close();
  // Without write permission on the folder no log can be created beside the file, so a save can't
  // begin.
  ASSERT_EQ(chmod(folder.dir().c_str(), 0555), 0);

  // The child gives up its rights for good, which the test process must not do because it still
  // has to restore and remove the folder.
  int code = RunInChild([&]() -> int {
    // Root writes anywhere; a child that is root gives that up first.
    if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) return 2;
    LogCapture log;
    Application app;
    STORE_CHILD_CHECK(PlayerPrefs::GetInt("Gold") == 5);  // what was committed still reads
    for (int f = 0; f < 120; ++f) {
      PlayerPrefs::SetInt("Gold", 100 + f);
      PlayerPrefs::SetString("Name", "frame " + std::to_string(f));
      app.Frame();
      // Reads come from memory, so play sees the new value although no save succeeds.
      STORE_CHILD_CHECK(PlayerPrefs::GetInt("Gold") == 100 + f);
    }
    app.SetPaused(true);
    app.SetPaused(false);
    PlayerPrefs::Save();
    app.Frame();
    STORE_CHILD_CHECK(PlayerPrefs::GetString("Name") == "frame 119");
    STORE_CHILD_CHECK(log.Count("cannot save") == 1);
    // The 120 frames, the pause and the explicit save all together produce a single line.
    STORE_CHILD_CHECK(log.lines().size() == 1u);
    return 0;
  });
  if (code == 2) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 0);
  // The separate reader opens the file for writing, so the folder must be writable first. On a
  // skip this is not reached, and the folder's destructor restores the mode.
  chmod(folder.dir().c_str(), 0755);
  EXPECT_EQ(FileRows(folder.file())["Gold"].text, "5");
  EXPECT_EQ(IntegrityCheck(folder.file()), "ok");
}

TEST(StorageRecovery, AFullDiskIsLoggedOnceAndLosesNothingCommitted) {
  StoreFolder folder;
  const std::string file = folder.file();
  // The size limit and the ignored signal belong to a process, so a child keeps them away from the
  // other tests.
  int code = RunInChild([&]() -> int {
    LogCapture log;
    Application app;
    PlayerPrefs::SetInt("Kept", 1);
    PlayerPrefs::SetInt("Gold", 10);
    app.Frame();

    // The log can grow no further: files of this process stop at its present size.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal kills the process that writes past the limit. Ignored, the write
    // fails with an error instead, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops. The hard limit stays, so the process may raise the soft one again
    // later.
    rlimit full{static_cast<rlim_t>(fs::file_size(file + "-wal")), old.rlim_max};
    STORE_CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &full) == 0);
    for (int f = 0; f < 60; ++f) {
      PlayerPrefs::SetInt("Gold", 20 + f);
      PlayerPrefs::SetString("filler" + std::to_string(f), std::string(3000, 'f'));
      app.Frame();
      STORE_CHILD_CHECK(PlayerPrefs::GetInt("Gold") == 20 + f);
    }
    PlayerPrefs::Save();
    STORE_CHILD_CHECK(log.Count("cannot save") == 1);
    STORE_CHILD_CHECK(log.Count("resumed") == 0);
    auto rows = FileRows(file);
    // The separate reader sees the last commit before the limit, not the 79 held in memory.
    STORE_CHILD_CHECK(rows["Gold"].text == "10");
    STORE_CHILD_CHECK(rows["Kept"].text == "1");
    STORE_CHILD_CHECK(IntegrityCheck(file) == "ok");

    // Space again: everything held in memory reaches the file with the next save.
    STORE_CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &old) == 0);
    PlayerPrefs::Save();
    rows = FileRows(file);
    // The last frame of the loop has f = 59, so Gold is 20 + 59. The first and last fillers show
    // that the whole backlog was written, not just the newest changes.
    STORE_CHILD_CHECK(rows["Gold"].text == "79");
    STORE_CHILD_CHECK(rows.count("filler0") == 1);
    STORE_CHILD_CHECK(rows.count("filler59") == 1);
    STORE_CHILD_CHECK(log.Count("cannot save") == 1);
    // One line says so, naming the file; later saves say nothing.
    STORE_CHILD_CHECK(log.Count("saving settings to " + file + " resumed") == 1);
    PlayerPrefs::SetInt("Gold", 80);
    app.Frame();
    // Still one after another successful save, so the line marks the change from failing to saving
    // and not each save.
    STORE_CHILD_CHECK(log.Count("resumed") == 1);
    return 0;
  });
  EXPECT_EQ(code, 0);
  auto rows = FileRows(file);
  EXPECT_EQ(rows["Gold"].text, "80");
  EXPECT_EQ(rows["Kept"].text, "1");
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

}  // namespace
}  // namespace sl::test
