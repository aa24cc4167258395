#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace sl {

namespace {

constexpr int kPassesBeforeRestart = 4;  // passes outrun by the writer before one holds it back
constexpr auto kRetryWait = std::chrono::milliseconds(1);

int Step(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::string path) : path_(std::move(path)) {}

WalCheckpointer::~WalCheckpointer() { Stop(); }

void WalCheckpointer::Request() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!thread_.joinable()) {
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  if (requested_) return;
  requested_ = true;
  wake_.notify_one();
}

void WalCheckpointer::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    stop_ = true;
    wake_.notify_one();
  }
  thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  thread_ = std::thread();
  requested_ = false;
}

long long WalCheckpointer::completed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return completed_;
}

void WalCheckpointer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A pass that left part of the log goes again shortly, asked or not.
    if (incompletePasses_ > 0)
      wake_.wait_for(lock, kRetryWait, [this] { return stop_; });
    else
      wake_.wait(lock, [this] { return requested_ || stop_; });
    if (stop_) break;
    requested_ = false;
    lock.unlock();
    CheckpointOnce();
    lock.lock();
  }
  lock.unlock();
  Close();
}

void WalCheckpointer::CheckpointOnce() {
  if (!db_) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      Close();
      return;
    }
    // The log is synced before it is copied and the file after, as the writer's settings ask.
    Step(db_, "PRAGMA synchronous=NORMAL");
    Step(db_, "PRAGMA wal_autocheckpoint=0");
    // Waits out the writer's short frame commit before starting the fresh log.
    sqlite3_busy_timeout(db_, 100);
  }
  int logFrames = 0;
  int copiedFrames = 0;
  // Passive: copies what no reader still needs and never holds up the writer. A writer that
  // commits during every pass keeps the log from ever being copied whole, so after a few such
  // passes one pass waits for the writer's commit to end and holds later commits back while it
  // copies the little that is left.
  int mode = incompletePasses_ >= kPassesBeforeRestart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &copiedFrames);
  if (rc == SQLITE_OK && logFrames == 0) return;
  if (rc != SQLITE_OK || copiedFrames != logFrames) {
    ++incompletePasses_;
    return;
  }
  incompletePasses_ = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++completed_;
  }
  // With the whole log copied, the next write starts the log over, and that start syncs the log
  // header. Doing one small write here moves that sync off the game's thread. If the writer got
  // there first it has started the log itself and this write is merely one more frame.
  if (Step(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return;
  if (Step(db_, "PRAGMA user_version=1") != SQLITE_OK || Step(db_, "COMMIT") != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) Step(db_, "ROLLBACK");
  }
}

void WalCheckpointer::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace sl
