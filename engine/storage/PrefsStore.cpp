#include "engine/storage/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <limits>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/storage/StoreFiles.h"
#include "engine/storage/WalCheckpointer.h"

// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit is then one write()
// of the changed pages to the log, which the kernel keeps however the process dies, and a log
// frame only counts once its commit frame is complete, so a kill at any moment leaves every
// earlier commit intact and the file sound. On power loss NORMAL may drop the last commits but
// still never corrupts the file, because the log is synced before every checkpoint. FULL
// (a sync per commit) would cost a flash sync each frame and is not needed for that.
//
// Frame cost: automatic checkpoints (a copy of the log into the file and two syncs, ~10 ms) are
// off. Once the log holds kCheckpointFrames pages a background connection copies it into the
// file without taking the writer's lock, so a commit never waits for that. The log then starts
// over, which syncs its header once: the background connection does that right after a commit
// when frames are far apart, so that it ends before the next frame; with frames back to back
// the next commit pays that one sync (once per kCheckpointFrames pages written). Scene loads
// and quit fold the whole log in on this thread, where a load may take milliseconds.

namespace sl {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCheckpointFrames = 1000;                // ~4 MB of log at 4 KB pages
constexpr int kLogCapFrames = 16 * kCheckpointFrames;  // ~64 MB
constexpr int kBusyRetries = 2000;                     // waits of kBusyWait for a busy file
constexpr auto kBusyWait = std::chrono::microseconds(100);
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);
constexpr int kPutBatch = 16;  // rows per multi-row put statement

enum Kind : int { kIntKind = 1, kFloatKind = 2, kStringKind = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// The table's columns as CheckShape lists them.
constexpr const char* kColumns = "key TEXT KEY, kind INTEGER, value";

bool IsCorrupt(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// While the file is read at open, an error that is not the system's (busy, locked, out of
// memory or disk, no access) comes from what the file holds: "unsupported file format" of a
// damaged header is SQLITE_ERROR.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
      return false;
    default:
      return (rc & 0xff) != SQLITE_OK;
  }
}

// Runs one statement to its end; for fixed SQL with no outside input.
int Exec(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's message, with the system's when a system call failed ("disk I/O error: File too large").
std::string ErrorText(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  if (int err = sqlite3_system_errno(db)) text += std::string(": ") + std::strerror(err);
  return text;
}

int Step(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The file is busy while the background connection starts the log over (one sync, timed to
// end before the next frame) or while another process writes it. The wait is bounded; after
// it the writes go with the next commit.
int BusyWait(void*, int count) {
  if (count >= kBusyRetries) return 0;
  std::this_thread::sleep_for(kBusyWait);
  return 1;
}

// Percent-escapes the characters that end a path inside a file: URI.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

struct PrefsStore::Impl {
  using Value = std::variant<std::monostate, int, float, std::string>;  // monostate: deleted
  struct Entry {
    Value value;
    bool dirty = false;
  };
  using Map = std::unordered_map<std::string, Entry>;
  // Corrupt: damaged or no database; Foreign: a database, but not a store of this game.
  enum class Open { Ok, Corrupt, Foreign, Failed };

  std::string path;
  Map values;
  std::vector<Map::value_type*> dirty;  // entries changed since the last good commit
  bool wipe = false;                    // DeleteAll since the last good commit

  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* putBatch = nullptr;  // kPutBatch rows
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  sqlite3_stmt* eraseOdd = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer;
  std::vector<const Map::value_type*> batch;  // rows waiting for a full putBatch

  int logFrames = 0;     // pages in the log after the last commit
  bool failing = false;  // a write failure is logged and no commit has worked since
  Clock::time_point retryAt{};
  bool purgeOddKeys = false;       // rows keyed by something other than text go with the next commit
  std::vector<std::string> badRows;  // rows of the last load that were dropped, and why

  template <class T>
  void Set(const std::string& key, const T& v) {
    auto [it, inserted] = values.try_emplace(key);
    // Writing what the key already holds changes nothing and commits nothing.
    if (!inserted && Holds(it->second.value, v)) return;
    it->second.value = v;
    MarkDirty(*it);
  }

  template <class T>
  static bool Holds(const Value& current, const T& v) {
    const T* c = std::get_if<T>(&current);
    if (!c) return false;
    if constexpr (std::is_same_v<T, float>)
      return std::memcmp(c, &v, sizeof v) == 0;  // tells -0.0 from 0.0
    else
      return *c == v;
  }

  void MarkDirty(Map::value_type& e) {
    if (e.second.dirty) return;
    e.second.dirty = true;
    dirty.push_back(&e);
  }

  void MarkAllDirty() {
    for (auto& e : values) MarkDirty(e);
  }

  template <class T>
  const T* Find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second.value);
  }

  // Opens the file for writing and loads every row that memory does not already hold.
  Open OpenFile(std::string& error) {
    if (StoreFiles::What(path) == StoreFiles::Entry::Other) {
      error = "a folder or other non-file is where the store should be";
      return Open::Foreign;
    }
    if (std::string cut = StoreFiles::CutShort(path); !cut.empty()) {
      error = cut;
      return Open::Corrupt;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    Open r = rc == SQLITE_OK ? Setup(error) : Open::Failed;
    if (r == Open::Ok) return r;
    if (error.empty()) error = db ? ErrorText(db) : sqlite3_errstr(rc);
    if (r == Open::Failed && IsCorrupt(rc)) r = Open::Corrupt;
    CloseFile();
    return r;
  }

  // Proves the file sound and of this game's shape, loads it and readies the statements.
  Open Setup(std::string& error) {
    sqlite3_extended_result_codes(db, 1);
    // Until the file proves sound it is only read, and closing leaves it and its log as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Open r = CheckIntegrity(db, error);
    bool hasTable = false;
    if (r == Open::Ok) r = CheckShape(db, hasTable, error);
    if (r != Open::Ok) return r;
    // SQLite opens a writable file read-only when its header asks for a newer writer: a damaged
    // header, since the game only writes files it can write again.
    if (sqlite3_db_readonly(db, "main") == 1 && StoreFiles::Writable(path)) {
      error = "its header allows reading only";
      return Open::Corrupt;
    }
    int rc = hasTable ? Load(db) : SQLITE_OK;
    if (rc != SQLITE_OK) {
      error = ErrorText(db);
      return IsDamage(rc) ? Open::Corrupt : Open::Failed;
    }
    rc = Exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA wal_autocheckpoint=0");
    // Bytes of log file kept once the log starts over.
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_size_limit=4194304");
    if (rc == SQLITE_OK) rc = Prepare();
    if (rc != SQLITE_OK) return IsCorrupt(rc) ? Open::Corrupt : Open::Failed;
    // Sound: the last close folds the log in and removes it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    checkpointer = std::make_unique<WalCheckpointer>(path);
    ReportBadRows();
    return Open::Ok;
  }

  int Prepare() {
    sqlite3_wal_hook(db, &Impl::OnLogCommit, this);
    sqlite3_busy_handler(db, &BusyWait, nullptr);
    int rc = Exec(db, kCreateTable);
    if (rc != SQLITE_OK) return rc;
    struct {
      sqlite3_stmt** stmt;
      const char* sql;
    } const statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&put, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll, "DELETE FROM prefs"},
        {&eraseOdd, "DELETE FROM prefs WHERE typeof(key) <> 'text'"},
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    std::string many = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)";
    for (int r = 1; r < kPutBatch; ++r) many += ", (?, ?, ?)";
    return sqlite3_prepare_v3(db, many.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &putBatch, nullptr);
  }

  // SQLite's integrity check: a file cut short or with damaged pages often opens and reads
  // without an error, and quietly loses rows. The quick check misses rows out of key order,
  // which lookups then miss; on a store of the game's size the whole check is as cheap.
  static Open CheckIntegrity(sqlite3* db, std::string& error) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &q, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(q);
    Open r = Open::Ok;
    if (rc == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      std::string answer = text ? text : "";
      if (answer != "ok") {
        error = "integrity check: " + OneLine(answer);
        r = Open::Corrupt;
      }
    } else {
      error = ErrorText(db);
      r = IsDamage(rc) ? Open::Corrupt : Open::Failed;
    }
    sqlite3_finalize(q);
    return r;
  }

  // A store holds the one table prefs (key TEXT PRIMARY KEY, kind INTEGER, value) and nothing
  // else; an empty file is a store yet to be made (found false).
  static Open CheckShape(sqlite3* db, bool& found, std::string& error) {
    found = false;
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_schema", -1, &q, nullptr);
    std::string other;
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      std::string type = ColumnText(q, 0), name = ColumnText(q, 1), table = ColumnText(q, 2);
      if (type == "table" && name == "prefs") found = true;
      else if (!(type == "index" && table == "prefs" && name.rfind("sqlite_autoindex_prefs_", 0) == 0) && other.empty())
        other = "it holds the " + type + " \"" + OneLine(name) + "\"";
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) {
      error = ErrorText(db);
      return IsDamage(rc) ? Open::Corrupt : Open::Failed;
    }
    if (!other.empty()) {
      error = other;
      return Open::Foreign;
    }
    if (!found) return Open::Ok;
    std::string columns;
    rc = sqlite3_prepare_v2(db, "SELECT name, upper(type), pk FROM pragma_table_info('prefs')", -1, &q, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      std::string type = ColumnText(q, 1);
      if (!columns.empty()) columns += ", ";
      columns += ColumnText(q, 0) + (type.empty() ? "" : " " + type) + (sqlite3_column_int(q, 2) ? " KEY" : "");
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) {
      error = ErrorText(db);
      return IsDamage(rc) ? Open::Corrupt : Open::Failed;
    }
    if (columns != kColumns) {
      error = "its table prefs has the columns (" + OneLine(columns) + "), not (" + kColumns + ")";
      return Open::Foreign;
    }
    return Open::Ok;
  }

  static std::string ColumnText(sqlite3_stmt* q, int col) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, col));
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(q, col)));
  }

  // Text from a file, fit for one log line.
  static std::string OneLine(const std::string& text) {
    constexpr std::size_t kMax = 120;
    std::string out;
    for (char c : text.substr(0, kMax)) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (text.size() > kMax) out += "...";
    return out;
  }

  // One stored value as its kind; false with the reason when the row cannot be one.
  static bool Decode(sqlite3_stmt* q, Value& v, std::string& why) {
    const int kind = sqlite3_column_int(q, 1);
    const int type = sqlite3_column_type(q, 2);
    switch (sqlite3_column_type(q, 1) == SQLITE_INTEGER ? kind : 0) {
      case kIntKind: {
        if (type != SQLITE_INTEGER) break;
        sqlite3_int64 i = sqlite3_column_int64(q, 2);
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
          why = "an int holding " + std::to_string(i);
          return false;
        }
        v = static_cast<int>(i);
        return true;
      }
      case kFloatKind: {
        // SQLite keeps NaN as NULL.
        if (type == SQLITE_NULL) {
          v = std::numeric_limits<float>::quiet_NaN();
          return true;
        }
        if (type != SQLITE_FLOAT) break;
        double d = sqlite3_column_double(q, 2);
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
          why = "a float holding " + Str(d);
          return false;
        }
        v = static_cast<float>(d);
        return true;
      }
      case kStringKind: {
        if (type != SQLITE_TEXT) break;
        v = ColumnText(q, 2);
        return true;
      }
      default:
        why = "of no kind this game writes";
        return false;
    }
    static const char* const kKindNames[] = {"", "an int", "a float", "a string"};
    static const char* const kTypeNames[] = {"", "a whole number", "a real number", "text", "bytes", "nothing"};
    why = std::string(kKindNames[kind]) + " holding " + kTypeNames[type];
    return false;
  }

  int Load(sqlite3* from) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(from, "SELECT key, kind, value, typeof(key) = 'text' FROM prefs", -1, &q, nullptr);
    badRows.clear();
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      std::string key = ColumnText(q, 0);
      if (!sqlite3_column_int(q, 3)) {
        // Never written by the game, and a text key of the same bytes would stand beside it.
        badRows.push_back("a key that is not text");
        purgeOddKeys = true;
        continue;
      }
      Value v;
      std::string why;
      if (!Decode(q, v, why)) {
        badRows.push_back("\"" + OneLine(key) + "\" (" + why + ")");
        // It reads as the default from now on, and the next commit removes it.
        auto [it, added] = values.try_emplace(std::move(key), Entry{std::monostate{}, false});
        if (added) MarkDirty(*it);
        continue;
      }
      values.try_emplace(std::move(key), Entry{std::move(v), false});  // memory is newer
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // One warning for every row the load dropped.
  void ReportBadRows() {
    if (badRows.empty()) return;
    constexpr std::size_t kNamed = 8;
    std::string list;
    for (std::size_t i = 0; i < badRows.size() && i < kNamed; ++i) list += (i ? ", " : "") + badRows[i];
    if (badRows.size() > kNamed) list += " and " + std::to_string(badRows.size() - kNamed) + " more";
    Debug::LogWarning("PlayerPrefs: " + path + ": " + std::to_string(badRows.size()) +
                      (badRows.size() == 1 ? " saved value is" : " saved values are") +
                      " not of the kind they were saved as and read as the defaults: " + list);
    badRows.clear();
  }

  // Reads what the file holds when it cannot be opened for writing, if it is sound.
  void LoadReadOnly() {
    if (StoreFiles::What(path) != StoreFiles::Entry::File) return;
    sqlite3* ro = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = LoadChecked(ro);
    sqlite3_close_v2(ro);
    if (rc == SQLITE_OK || StoreFiles::What(path + "-wal") != StoreFiles::Entry::Missing) return;
    // With no log beside it the file alone is the whole store, and needs no shared memory.
    ro = nullptr;
    std::string uri = "file:" + UriPath(path) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
      LoadChecked(ro);
    sqlite3_close_v2(ro);
  }

  // Load, for a file that passes the integrity check and has the store's shape.
  int LoadChecked(sqlite3* from) {
    std::string error;
    bool hasTable = false;
    if (CheckIntegrity(from, error) != Open::Ok || CheckShape(from, hasTable, error) != Open::Ok) return SQLITE_CORRUPT;
    int rc = hasTable ? Load(from) : SQLITE_OK;
    if (rc == SQLITE_OK) ReportBadRows();
    return rc;
  }

  void CloseFile() {
    checkpointer.reset();
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &put, &putBatch, &erase, &eraseAll, &eraseOdd}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Moves a damaged or foreign file and its log aside, to aside when given (where its log
  // already went). False when it could not be moved.
  bool MoveAside(Open why, const std::string& reason, std::string aside = {}) {
    CloseFile();
    const std::string what = why == Open::Foreign ? " is not a store of this game (" : " is corrupt or not a database (";
    if (aside.empty()) aside = StoreFiles::AsideName(path);
    std::string error;
    if (!StoreFiles::Move(path, aside, &error)) {
      Debug::LogError("PlayerPrefs: " + path + what + reason + ") and could not be moved to " + aside + ": " + error +
                      "; settings stay in memory");
      failing = true;
      return false;
    }
    StoreFiles::MoveLog(path, aside);
    Debug::LogError("PlayerPrefs: " + path + what + reason + "); moved it to " + aside + " and started a fresh store");
    return true;
  }

  // A log that cannot belong to the file would be applied or dropped without a word: it goes
  // aside as "<aside>-wal" before the file is opened. Empty when the log may stay.
  std::string SetAsideForeignLog(std::string& problem) {
    problem = StoreFiles::LogProblem(path, path + "-wal");
    if (problem.empty()) return {};
    std::string aside = StoreFiles::AsideName(path);
    std::string error;
    if (!StoreFiles::Move(path + "-wal", aside + "-wal", &error)) {
      Debug::LogError("PlayerPrefs: " + path + "-wal cannot be the log of " + path + " (" + problem +
                      ") and could not be moved aside: " + error);
      return {};
    }
    StoreFiles::RemoveIndex(path);
    return aside;
  }

  void ReportFailure(const std::string& error) {
    retryAt = Clock::now() + kRetryAfterFailure;
    if (failing) return;
    failing = true;
    Debug::LogError("PlayerPrefs: cannot save settings to " + path + " (" + error +
                    "); play goes on with the values in memory");
  }

  // Opens the file at start, or again after a failure. On a corrupt file memory keeps only what
  // was written this run, and all of it goes to the fresh file.
  bool Reopen(bool atStart) {
    std::string logProblem;
    const std::string logAside = SetAsideForeignLog(logProblem);
    std::string error;
    Open r = OpenFile(error);
    if (r == Open::Corrupt || r == Open::Foreign) {
      if (atStart) values.clear();
      dirty.clear();
      for (auto& e : values) e.second.dirty = false;
      // A bad log beside a bad file goes with it, under one name and one line.
      if (!MoveAside(r, error, logAside)) return false;
      MarkAllDirty();
      error.clear();
      r = OpenFile(error);
    } else if (!logAside.empty()) {
      Debug::LogError("PlayerPrefs: " + path + "-wal cannot be the log of " + path + " (" + logProblem +
                      "); moved it to " + logAside + "-wal and opened the store without it");
    }
    if (r == Open::Ok) return true;
    ReportFailure(error);
    if (atStart) LoadReadOnly();
    return false;
  }

  // Binds one entry's row to parameters first..first+2 of a put statement.
  static void BindRow(sqlite3_stmt* stmt, int first, const Map::value_type& e) {
    const std::string& key = e.first;
    const Value& v = e.second.value;
    sqlite3_bind_text(stmt, first, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&v)) {
      sqlite3_bind_int(stmt, first + 1, kIntKind);
      sqlite3_bind_int(stmt, first + 2, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
      sqlite3_bind_int(stmt, first + 1, kFloatKind);
      sqlite3_bind_double(stmt, first + 2, static_cast<double>(*f));
    } else {
      const std::string& text = std::get<std::string>(v);
      sqlite3_bind_int(stmt, first + 1, kStringKind);
      sqlite3_bind_text(stmt, first + 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }

  // One transaction with every pending change; error text in error on failure. Rows go
  // kPutBatch to a statement, which costs far less than one statement per row.
  int WritePending(std::string& error) {
    int rc = Step(begin);
    if (rc == SQLITE_OK && wipe) rc = Step(eraseAll);
    if (rc == SQLITE_OK && purgeOddKeys) rc = Step(eraseOdd);
    batch.clear();
    for (size_t i = 0; rc == SQLITE_OK && i < dirty.size(); ++i) {
      const Map::value_type& e = *dirty[i];
      if (std::holds_alternative<std::monostate>(e.second.value)) {
        sqlite3_bind_text(erase, 1, e.first.data(), static_cast<int>(e.first.size()), SQLITE_STATIC);
        rc = Step(erase);
        continue;
      }
      batch.push_back(&e);
      if (batch.size() == kPutBatch) {
        for (int r = 0; r < kPutBatch; ++r) BindRow(putBatch, 3 * r + 1, *batch[static_cast<size_t>(r)]);
        rc = Step(putBatch);
        batch.clear();
      }
    }
    for (size_t r = 0; rc == SQLITE_OK && r < batch.size(); ++r) {
      BindRow(put, 1, *batch[r]);
      rc = Step(put);
    }
    if (rc == SQLITE_OK) rc = Step(commit);
    if (rc == SQLITE_OK) return rc;
    error = ErrorText(db);
    if (!sqlite3_get_autocommit(db)) Step(rollback);
    return rc;
  }

  void ClearPending() {
    std::vector<std::string> deleted;
    for (auto* e : dirty) {
      e->second.dirty = false;
      if (std::holds_alternative<std::monostate>(e->second.value)) deleted.push_back(e->first);
    }
    dirty.clear();
    for (const auto& key : deleted) values.erase(key);
    wipe = false;
    purgeOddKeys = false;
    if (failing) Debug::Log("PlayerPrefs: saving settings to " + path + " resumed");
    failing = false;
  }

  bool Commit(bool force) {
    if (dirty.empty() && !wipe) return true;
    if (failing && !force && Clock::now() < retryAt) return false;
    if (!db && !Reopen(false)) return false;
    std::string error;
    int rc = WritePending(error);
    if (IsCorrupt(rc) && MoveAside(Open::Corrupt, error)) {
      MarkAllDirty();
      wipe = false;
      if (OpenFile(error) == Open::Ok) rc = WritePending(error);
    }
    if (rc == SQLITE_OK) {
      ClearPending();
      if (checkpointer) checkpointer->NoteCommit();
      // A writer that never pauses keeps the background passes from ever copying the whole
      // log; past this size this frame folds it in (milliseconds) so the file stays bounded.
      if (logFrames >= kLogCapFrames) FoldLog(true);
      return true;
    }
    // Another writer holding the file for longer than the wait: these go with the next commit.
    if ((rc & 0xff) == SQLITE_BUSY) return false;
    ReportFailure(error);
    return false;
  }

  bool Save() {
    // With the background pass stopped this process alone holds the file: the commit goes in.
    if (checkpointer) checkpointer->Stop();
    return Commit(true);
  }

  // Copies the whole log into the file and empties it, on this thread.
  void FoldLog(bool startLog) {
    if (!db) return;
    if (checkpointer) checkpointer->Stop();
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) return;
    logFrames = 0;
    // The first commit to an empty log syncs the log header; a small write does that here
    // rather than in the next frame.
    if (startLog && Step(begin) == SQLITE_OK) {
      if (Exec(db, "PRAGMA user_version=1") != SQLITE_OK || Step(commit) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db)) Step(rollback);
      }
    }
  }

  static int OnLogCommit(void* self, sqlite3*, const char*, int frames) {
    auto* impl = static_cast<Impl*>(self);
    impl->logFrames = frames;
    if (frames >= kCheckpointFrames && impl->checkpointer) impl->checkpointer->Request();
    return SQLITE_OK;
  }
};

PrefsStore::PrefsStore(std::string path) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->Reopen(true);
}

PrefsStore::~PrefsStore() {
  Flush();
  impl_->CloseFile();
}

void PrefsStore::SetInt(const std::string& key, int value) { impl_->Set(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { impl_->Set(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { impl_->Set(key, value); }

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  const int* v = impl_->Find<int>(key);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  const float* v = impl_->Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const std::string* v = impl_->Find<std::string>(key);
  return v ? *v : defaultValue;
}

bool PrefsStore::HasKey(const std::string& key) const {
  auto it = impl_->values.find(key);
  return it != impl_->values.end() && !std::holds_alternative<std::monostate>(it->second.value);
}

void PrefsStore::DeleteKey(const std::string& key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
  it->second.value = std::monostate{};
  impl_->MarkDirty(*it);
}

void PrefsStore::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->wipe = true;
}

bool PrefsStore::pending() const { return !impl_->dirty.empty() || impl_->wipe; }

bool PrefsStore::Commit() { return impl_->Commit(false); }
bool PrefsStore::Save() { return impl_->Save(); }
bool PrefsStore::Flush() { return Fold(false); }

bool PrefsStore::Fold(bool startLog) {
  bool ok = impl_->Save();
  impl_->FoldLog(startLog);
  return ok;
}

const std::string& PrefsStore::path() const { return impl_->path; }

int PrefsStore::logFrames() const { return impl_->logFrames; }

}  // namespace sl
