#include "engine/storage/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCheckpointFrames = 1000;                // ~4 MB of log at 4 KB pages
constexpr int kLogCapFrames = 16 * kCheckpointFrames;  // ~64 MB
constexpr int kBusyRetries = 2000;                     // waits of kBusyWait for a busy file
constexpr auto kBusyWait = std::chrono::microseconds(100);
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);
constexpr int kPutBatch = 16;  // rows per multi-row put statement

enum Kind : int { kIntKind = 1, kFloatKind = 2, kStringKind = 3 };

bool IsCorrupt(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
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

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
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
  enum class Open { Ok, Corrupt, Failed };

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
  std::unique_ptr<WalCheckpointer> checkpointer;
  std::vector<const Map::value_type*> batch;  // rows waiting for a full putBatch

  int logFrames = 0;     // pages in the log after the last commit
  bool failing = false;  // a write failure is logged and no commit has worked since
  Clock::time_point retryAt{};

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
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = Setup();
    if (rc == SQLITE_OK) return Open::Ok;
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    CloseFile();
    return IsCorrupt(rc) ? Open::Corrupt : Open::Failed;
  }

  int Setup() {
    sqlite3_extended_result_codes(db, 1);
    // Until the file proves sound it is only read, and closing leaves it and its log as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool hasTable = false;
    int rc = HasTable(hasTable);
    if (rc == SQLITE_OK && hasTable) rc = Load(db);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA wal_autocheckpoint=0");
    // Bytes of log file kept once the log starts over.
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_size_limit=4194304");
    if (rc != SQLITE_OK) return rc;
    sqlite3_wal_hook(db, &Impl::OnLogCommit, this);
    sqlite3_busy_handler(db, &BusyWait, nullptr);
    rc = Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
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
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    std::string many = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)";
    for (int r = 1; r < kPutBatch; ++r) many += ", (?, ?, ?)";
    rc = sqlite3_prepare_v3(db, many.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &putBatch, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Sound: the last close folds the log in and removes it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    checkpointer = std::make_unique<WalCheckpointer>(path);
    return SQLITE_OK;
  }

  // Reading the schema is the first read of the file: it finds a file that is no database.
  int HasTable(bool& found) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &q,
                                nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(q);
      found = rc == SQLITE_ROW;
      if (rc == SQLITE_ROW) rc = SQLITE_DONE;
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Load(sqlite3* from) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(from, "SELECT key, kind, value FROM prefs", -1, &q, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q, 0)));
      Value v;
      switch (sqlite3_column_int(q, 1)) {
        case kIntKind:
          v = sqlite3_column_int(q, 2);
          break;
        case kFloatKind:
          // SQLite keeps NaN as NULL.
          v = sqlite3_column_type(q, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(sqlite3_column_double(q, 2));
          break;
        case kStringKind: {
          const char* s = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
          v = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(q, 2)));
          break;
        }
        default:
          continue;  // a row this game does not write
      }
      values.try_emplace(std::move(key), Entry{std::move(v), false});  // memory is newer
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Reads what the file holds when it cannot be opened for writing.
  void LoadReadOnly() {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    sqlite3* ro = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = Load(ro);
    sqlite3_close_v2(ro);
    if (rc == SQLITE_OK || fs::exists(path + "-wal", ec)) return;
    // With no log beside it the file alone is the whole store, and needs no shared memory.
    ro = nullptr;
    std::string uri = "file:" + UriPath(path) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
      Load(ro);
    sqlite3_close_v2(ro);
  }

  void CloseFile() {
    checkpointer.reset();
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &put, &putBatch, &erase, &eraseAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string AsideName() const {
    std::string base = path + ".corrupt-" + Stamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
  }

  // Moves a corrupt file and its log aside. False when it could not be moved.
  bool MoveAside(const std::string& reason) {
    CloseFile();
    std::string aside = AsideName();
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
      Debug::LogError("PlayerPrefs: " + path + " is corrupt or not a database (" + reason + ") and could not be moved to " +
                      aside + ": " + ec.message() + "; settings stay in memory");
      failing = true;
      return false;
    }
    // The log goes with the file unless it is empty (opening the file made it); the index of
    // the log goes with the log.
    const std::string log = path + "-wal";
    const std::string index = path + "-shm";
    if (fs::exists(log, ec) && fs::file_size(log, ec) > 0) {
      fs::rename(log, aside + "-wal", ec);
      if (fs::exists(index, ec)) fs::rename(index, aside + "-shm", ec);
    } else {
      fs::remove(log, ec);
      fs::remove(index, ec);
    }
    Debug::LogError("PlayerPrefs: " + path + " is corrupt or not a database (" + reason + "); moved it to " + aside +
                    " and started a fresh store");
    return true;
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
    std::string error;
    Open r = OpenFile(error);
    if (r == Open::Corrupt) {
      if (atStart) values.clear();
      if (!MoveAside(error)) return false;
      MarkAllDirty();
      r = OpenFile(error);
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
    error = sqlite3_errmsg(db);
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
    failing = false;
  }

  bool Commit(bool force) {
    if (dirty.empty() && !wipe) return true;
    if (failing && !force && Clock::now() < retryAt) return false;
    if (!db && !Reopen(false)) return false;
    std::string error;
    int rc = WritePending(error);
    if (IsCorrupt(rc) && MoveAside(error)) {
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
