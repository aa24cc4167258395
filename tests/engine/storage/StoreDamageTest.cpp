// Store files as disks, crashes, copies and tampering leave them: cut short, zeroed, random,
// beside a stray or foreign log, of another shape, holding values of the wrong kind. Each opens
// with at most one line saying what was wrong, never loses a value without saying so, and the
// store saves again afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

// The values a sound store of the fixtures holds.
void WriteValues() {
  // The forty 90-byte notes push the file past two 4096-byte pages, as the cut-short test asserts,
  // so a cut can fall among table pages as well as in the header.
  PlayerPrefs::SetInt("Gold", 250);
  PlayerPrefs::SetInt("MissionCountCount", 3);
  PlayerPrefs::SetFloat("LevelCount", 2800.0f);
  PlayerPrefs::SetString("LastBonusTime", "133000000000000000");
  for (int i = 0; i < 40; ++i) PlayerPrefs::SetString("note" + std::to_string(i), std::string(90, 'n'));
}

// Each default asked for here differs from what WriteValues stores, so a lost value can't pass for
// a kept one. The first read also opens the store, which makes this call the moment the log test
// meets its damage.
bool HoldsValues() {
  bool ok = PlayerPrefs::GetInt("Gold", -1) == 250 && PlayerPrefs::GetInt("MissionCountCount", -1) == 3 &&
            PlayerPrefs::GetFloat("LevelCount", -1.0f) == 2800.0f &&
            PlayerPrefs::GetString("LastBonusTime", "") == "133000000000000000";
  for (int i = 0; i < 40; ++i) ok = ok && PlayerPrefs::GetString("note" + std::to_string(i), "") == std::string(90, 'n');
  return ok;
}

// A sound store file with the fixture's values, folded (no log).
void MakeSoundStore(const StoreFolder& folder) {
  WriteValues();
  // Closing folds the log into the file, so the file alone holds every value. The cases then edit
  // its bytes, and a log left behind could bring the old pages back over the damage.
  PlayerPrefs::Close();
  ASSERT_FALSE(fs::exists(folder.file() + "-wal"));
}

// A database of the given statements, made without the game.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only, not from the test that called it, so the caller
  // goes on with whatever file exists by then.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const auto& s : statements) ASSERT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << s;
  sqlite3_close(db);
}

// The shape the store accepts. A database built with it can be refused only for its rows or for
// what stands beside the table, not for its columns.
const std::string kTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// The write-ahead log of a store with another page size, as a store left it when killed.
std::string ForeignLog(const std::string& dir) {
  const std::string other = dir + "/other.db";
  std::string log;
  // A clean close of the last connection would copy the log into the database and delete it. The
  // child leaves through _exit with the connection still open, so the log stays on disk for the
  // parent to read.
  int code = RunInChild([&]() -> int {
    sqlite3* db = nullptr;
    STORE_CHILD_CHECK(sqlite3_open(other.c_str(), &db) == SQLITE_OK);
    // The order matters: SQLite can't change the page size once a database is in WAL mode. Turning
    // automatic checkpoints off keeps the frames in the log. Gold is 999999 here and 250 in the
    // fixture, so frames wrongly applied to the store would show.
    for (const char* s : {"PRAGMA page_size=1024", "PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                          "INSERT INTO prefs VALUES ('Gold', 1, 999999)"})
      STORE_CHILD_CHECK(sqlite3_exec(db, s, nullptr, nullptr, nullptr) == SQLITE_OK);
    _exit(0);  // as a kill leaves it: the log stays
  });
  EXPECT_EQ(code, 0);
  log = ReadBytes(other + "-wal");
  // A write-ahead log begins with a 32-byte header, so anything longer has frame data after it.
  EXPECT_GT(log.size(), 32u);
  return log;
}

std::string Random(std::size_t n, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so each run gets the same bytes and
  // a failure can be repeated.
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xff);
  return s;
}

// Files beside the store whose names start "prefs.db.corrupt-".
std::vector<std::string> AsideOf(const StoreFolder& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder.dir())) {
    std::string name = e.path().filename().string();
    if (name.rfind("prefs.db.corrupt-", 0) == 0) found.push_back(e.path().string());
  }
  // Directory iteration has no set order; sorting makes the result the same on each run.
  std::sort(found.begin(), found.end());
  return found;
}

int Lines(const LogCapture& log, LogType type) {
  int n = 0;
  for (const auto& l : log.lines()) n += l.type == type;
  return n;
}

// The store saves and reads back after whatever it met.
void ExpectSavesAgain(const StoreFolder& folder) {
  PlayerPrefs::SetInt("after", 7);
  // Closing before the read makes the value come from the file and not from memory. The second
  // close releases the store before the test's own connection looks at the file.
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("after", 0), 7);
  PlayerPrefs::Close();
  EXPECT_EQ(IntegrityCheck(folder.file()), "ok");
  EXPECT_EQ(FileRows(folder.file())["after"].text, "7");
}

TEST(StorageDamage, AFileThatIsNoStoreOfTheGameIsMovedAsideWithOneLine) {
  struct Case {
    const char* name;
    std::function<void(const StoreFolder&)> make;
    const char* reason;  // part of the error line
  };
  const std::vector<Case> cases = {
      {"zeroed header",
       [](const StoreFolder& f) {
         MakeSoundStore(f);
         std::string b = ReadBytes(f.file());
         // The SQLite header fills the first 100 bytes and starts with the text that identifies
         // the format. The table pages after it stay whole, so the header alone gets the file
         // refused.
         std::fill(b.begin(), b.begin() + 100, '\0');
         WriteBytes(f.file(), b);
       },
       "corrupt or not a database"},
      {"random bytes", [](const StoreFolder& f) { WriteBytes(f.file(), Random(8192, 11)); },
       "corrupt or not a database"},
      {"a schema format no SQLite reads",
       [](const StoreFolder& f) {
         MakeSoundStore(f);
         std::string b = ReadBytes(f.file());
         // All four bytes become 0xa0, far above 4, the highest schema format SQLite defines. The
         // identifying text is untouched, so this takes another path than a corrupt file and gives
         // another reason.
         std::fill(b.begin() + 44, b.begin() + 48, '\xa0');  // the schema format number
         WriteBytes(f.file(), b);
       },
       "unsupported file format"},
      {"random bytes after a sound header",
       [](const StoreFolder& f) {
         MakeSoundStore(f);
         std::string b = ReadBytes(f.file());
         // The first 100 bytes stay valid, so the file passes for a database until its pages are
         // read.
         std::string r = Random(b.size() - 100, 12);
         std::copy(r.begin(), r.end(), b.begin() + 100);
         WriteBytes(f.file(), b);
       },
       "corrupt or not a database"},
      {"a header that asks for a newer writer",
       [](const StoreFolder& f) {
         MakeSoundStore(f);
         std::string b = ReadBytes(f.file());
         // Formats 1 and 2 are the ones SQLite writes. The read format in the next byte is left as
         // it was, so the file still opens and reads, and only writing is ruled out.
         b[18] = 3;  // the write format: SQLite opens the file read-only
         WriteBytes(f.file(), b);
       },
       "its header allows reading only"},
      {"rows out of key order, which only the full check sees",
       [](const StoreFolder& f) {
         MakeDatabase(f.file(), {kTable, "INSERT INTO prefs VALUES ('Gold', 1, 250), ('Hold', 1, 7)"});
         std::string b = ReadBytes(f.file());
         std::size_t gold = b.find("Gold"), hold = b.find("Hold");
         ASSERT_NE(gold, std::string::npos);
         ASSERT_NE(hold, std::string::npos);
         // Both keys have four letters, so swapping them in place leaves every length and offset
         // right. The row holding 250 now reads Hold and comes before Gold, which breaks the
         // ascending order a WITHOUT ROWID table is stored in.
         std::swap_ranges(b.begin() + static_cast<long>(gold), b.begin() + static_cast<long>(gold) + 4,
                          b.begin() + static_cast<long>(hold));
         WriteBytes(f.file(), b);
       },
       "integrity check: row not in PRIMARY KEY order"},
      {"wrong columns",
       [](const StoreFolder& f) {
         MakeDatabase(f.file(), {"CREATE TABLE prefs (k TEXT PRIMARY KEY, v)", "INSERT INTO prefs VALUES ('Gold', 5)"});
       },
       "its table prefs has the columns (k TEXT KEY, v)"},
      {"an INTEGER key",
       [](const StoreFolder& f) {
         MakeDatabase(f.file(), {"CREATE TABLE prefs (key INTEGER PRIMARY KEY, kind INTEGER NOT NULL, value)"});
       },
       "(key INTEGER KEY, kind INTEGER, value)"},
      {"a view called prefs",
       [](const StoreFolder& f) {
         MakeDatabase(f.file(), {"CREATE TABLE t (key TEXT, kind INTEGER, value)", "CREATE VIEW prefs AS SELECT * FROM t"});
       },
       "it holds the table \"t\""},
      {"a trigger that refuses writes",
       [](const StoreFolder& f) {
         // The table itself has the right shape and reads well, so only a look at the other
         // objects in the schema finds the trigger before the first insert fails.
         MakeDatabase(f.file(), {kTable, "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"});
       },
       "it holds the trigger \"no\""},
      {"another program's database",
       [](const StoreFolder& f) { MakeDatabase(f.file(), {"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"}); },
       "it holds the table \"notes\""},
      {"a folder where the file should be", [](const StoreFolder& f) { fs::create_directories(f.file() + "/inside"); },
       "a folder or other non-file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFolder folder;
    c.make(folder);
    // The folder case has no bytes to compare, so it is checked by its inner directory instead.
    // The bytes are taken before the store opens, since opening is what moves the file.
    const bool wasFile = fs::is_regular_file(folder.file());
    const std::string before = wasFile ? ReadBytes(folder.file()) : "";
    // Capture starts after the damage is made, so lines logged while preparing the file are not
    // counted.
    LogCapture log;

    EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), -1);  // opens the store: fresh
    auto aside = AsideOf(folder);
    ASSERT_EQ(aside.size(), 1u);
    if (wasFile) {
      EXPECT_EQ(ReadBytes(aside[0]), before);  // kept, never deleted
    } else {
      EXPECT_TRUE(fs::is_directory(aside[0] + "/inside"));
    }
    // Together with the next check this means one line in all, and that line an error.
    ASSERT_EQ(Lines(log, LogType::Error), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    // The trailing space matters: the aside path itself begins with the store's path followed by
    // ".corrupt-", so without the space the aside name alone would satisfy this check.
    EXPECT_NE(line.find(folder.file() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0]), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    ExpectSavesAgain(folder);
    // Saving reopened the store, and the count is still one, so the fresh file was not itself
    // taken for a damaged one.
    EXPECT_EQ(AsideOf(folder).size(), 1u);
  }
}

// A store file cut short anywhere: either everything saved still reads, or the file is moved
// aside with an error and the store starts fresh. Values never vanish without a word.
TEST(StorageDamage, ACutShortFileEitherKeepsEveryValueOrIsMovedAside) {
  StoreFolder source;
  MakeSoundStore(source);
  // Only these bytes are used from here on. Each folder made in the loop points the data directory
  // at itself, so the source folder is no longer the one the store opens.
  const std::string whole = ReadBytes(source.file());
  ASSERT_GT(whole.size(), 8192u);
  int kept = 0, movedAside = 0;
  // Steps are fine through the first page and coarser after it: 1, 132 and so on to 4193, then
  // 4324, 4833 and onwards. Length 0 is left out because an empty file counts as a fresh store,
  // not a damaged one.
  for (std::size_t length = 1; length < whole.size(); length += length < 4200 ? 131 : 509) {
    SCOPED_TRACE("length " + std::to_string(length));
    StoreFolder folder;
    WriteBytes(folder.file(), whole.substr(0, length));
    LogCapture log;
    PlayerPrefs::HasKey("Gold");
    // A file moved aside is the sign that the cut was noticed. Without one, every value must read
    // and the log must be silent; with one, the store must be empty and have logged one error.
    if (AsideOf(folder).empty()) {
      ++kept;
      EXPECT_TRUE(HoldsValues());
      EXPECT_TRUE(log.lines().empty());
    } else {
      ++movedAside;
      EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
      EXPECT_EQ(Lines(log, LogType::Error), 1);
    }
    ExpectSavesAgain(folder);
  }
  // Guards against a run in which no cut was ever noticed, which would leave the second branch
  // untested.
  EXPECT_GT(movedAside, 0);
}

TEST(StorageDamage, ALogThatCannotBelongToTheStoreIsMovedAsideAndTheStoreKept) {
  struct Case {
    const char* name;
    std::function<void(const StoreFolder&)> make;
    bool storeKept;      // the store's own values still read
    const char* reason;  // part of the error line
  };
  const std::vector<Case> cases = {
      {"garbage log",
       [](const StoreFolder& f) {
         MakeSoundStore(f);
         WriteBytes(f.file() + "-wal", Random(5000, 3));
       },
       true, "not a write-ahead log"},
      {"a log header with a bad checksum",
       [](const StoreFolder& f) {
         std::string log = ForeignLog(f.dir());
         MakeSoundStore(f);
         // The header's checksum covers its first 24 bytes, so flipping one bit at offset 20 is
         // enough to make it disagree.
         log[20] ^= 0x40;  // a salt byte: the checksum no longer matches
         WriteBytes(f.file() + "-wal", log);
       },
       true, "its header is damaged"},
      {"the log of a store with another page size",
       [](const StoreFolder& f) {
         std::string log = ForeignLog(f.dir());
         MakeSoundStore(f);
         // The log goes in after the sound store has been closed; put there earlier, it would be
         // met while the fixture was still being written. Its header is valid, so the page size is
         // what tells it apart.
         WriteBytes(f.file() + "-wal", log);
       },
       true, "pages are of 1024 bytes, the store's of 4096"},
      {"a stray log with no store beside it",
       [](const StoreFolder& f) { WriteBytes(f.file() + "-wal", ForeignLog(f.dir())); }, false,
       "there is no store beside it"},
      {"a folder where the log should be",
       [](const StoreFolder& f) {
         MakeSoundStore(f);
         fs::create_directories(f.file() + "-wal");
       },
       true, "it is not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFolder folder;
    c.make(folder);
    const bool logIsFile = fs::is_regular_file(folder.file() + "-wal");
    const std::string logBefore = logIsFile ? ReadBytes(folder.file() + "-wal") : "";
    LogCapture log;

    // Opens the store. Where a sound store lay beside the log, all its values must survive; with
    // only the stray log, the store starts empty and nothing from the log may appear.
    EXPECT_EQ(HoldsValues(), c.storeKept);
    auto aside = AsideOf(folder);
    ASSERT_EQ(aside.size(), 1u);
    // The suffix shows that the log was moved and not the store file.
    EXPECT_EQ(aside[0].substr(aside[0].size() - 4), "-wal");
    if (logIsFile) {
      EXPECT_EQ(ReadBytes(aside[0]), logBefore);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_NE(line.find(folder.file() + "-wal"), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0]), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    ExpectSavesAgain(folder);
    // Checked after two more closes. For the stray log the answer is the default -1 and not the
    // 999999 its frames carry.
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), c.storeKept ? 250 : -1);
  }
}

TEST(StorageDamage, ValuesNotOfTheirKindAreNamedInOneWarningReadAsDefaultsAndRemoved) {
  StoreFolder folder;
  // The second column is the kind: 1 int, 2 float, 3 string. One row is sound and nine are not,
  // each breaking its kind in a different way.
  MakeDatabase(folder.file(),
               {kTable,
                "INSERT INTO prefs VALUES ('Gold', 1, 250)",                 // sound
                "INSERT INTO prefs VALUES ('cash', 1, 'lots')",              // int holding text
                "INSERT INTO prefs VALUES ('Level', 1, 2.5)",                // int holding a real
                "INSERT INTO prefs VALUES ('MissionCountCount', 1, 99999999999)",  // beyond an int
                "INSERT INTO prefs VALUES ('LevelCount', 2, x'00ff')",       // float holding bytes
                "INSERT INTO prefs VALUES ('AddTimeM3_firebase', 2, 1e300)",  // beyond a float
                "INSERT INTO prefs VALUES ('TurkishText_Firebase', 3, 12)",  // string holding a number
                "INSERT INTO prefs VALUES ('GrenadeCount', 7, 2)",           // no kind of the game
                "INSERT INTO prefs VALUES (x'476f6c64', 1, 999)",            // a key that is not text
                "INSERT INTO prefs VALUES ('HealthCount', 1, NULL)"});      // int holding nothing
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 250);
  // Eight of the nine bad rows. The ninth has a key that is not text, so it can't be asked for by
  // name here.
  for (const char* key : {"cash", "Level", "MissionCountCount", "LevelCount", "AddTimeM3_firebase",
                          "TurkishText_Firebase", "GrenadeCount", "HealthCount"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("cash", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("LevelCount", 1400.0f), 1400.0f);
  EXPECT_EQ(PlayerPrefs::GetString("TurkishText_Firebase", "Salamlar"), "Salamlar");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, LogType::Warning);
  const std::string& line = log.lines()[0].text;
  EXPECT_NE(line.find(folder.file()), std::string::npos) << line;
  // The names come in byte order, capitals before "cash". Eight are spelled out and the ninth is
  // only counted, which gives "and 1 more".
  for (const char* part : {"9 saved values", "\"AddTimeM3_firebase\" (a float holding 1E+300)",
                           "\"GrenadeCount\" (of no kind this game writes)", "\"HealthCount\" (an int holding nothing)",
                           "\"Level\" (an int holding a real number)", "\"LevelCount\" (a float holding bytes)",
                           "\"MissionCountCount\" (an int holding 99999999999)",
                           "\"TurkishText_Firebase\" (a string holding a whole number)", "\"cash\" (an int holding text)",
                           "and 1 more"})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  // Bad values alone don't condemn the file: it stays in place with its sound row.
  EXPECT_TRUE(AsideOf(folder).empty());

  // They leave the file with the next save, so the next start says nothing.
  PlayerPrefs::Save();
  auto rows = FileRows(folder.file());
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows["Gold"].text, "250");
  PlayerPrefs::Close();
  // Dropping the earlier warning leaves only what the reopening below logs.
  log.Clear();
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 250);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace sl::test
