#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace sl {

namespace {

// Once the log is this many pages long, a pass holds the writer back (see PassOnce).
constexpr int kHoldWriterFrames = 1024;

// Waits for the writer by polling often: the writer holds the file only for a frame's commit,
// and between two back-to-back commits the file is free for a few microseconds only.
int PollWriter(void*, int count) {
  if (count >= 2000) return 0;  // ~0.1 s
  if (count < 50)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  return 1;
}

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

void WalCheckpointer::Request(int logFrames) {
  std::lock_guard<std::mutex> lock(mutex_);
  logFrames_ = logFrames;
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

long long WalCheckpointer::passes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return passes_;
}

void WalCheckpointer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (stop_) break;
    requested_ = false;
    lock.unlock();
    PassOnce();
    lock.lock();
  }
  lock.unlock();
  Close();
}

void WalCheckpointer::PassOnce() {
  if (!db_) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      Close();
      return;
    }
    // The log is synced before it is copied and the file after, as the writer's settings ask.
    Step(db_, "PRAGMA synchronous=NORMAL");
    Step(db_, "PRAGMA wal_autocheckpoint=0");
    sqlite3_busy_handler(db_, &PollWriter, nullptr);
  }
  int seen = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen = logFrames_;
  }
  // A passive pass copies what no reader still needs and never holds up the writer. But a
  // writer that commits during every pass keeps each pass from copying the log whole, and then
  // the log never starts over and grows without end. Once it is long, a pass waits for the
  // writer's commit to end and holds its next one back while it copies the little that is left.
  const int mode = seen >= kHoldWriterFrames ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK || logFrames <= 0 || copiedFrames != logFrames) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++passes_;
  }
  // With the whole log copied, the next write starts the log over, and that start syncs the log
  // header. Doing one small write here moves that sync off the game's thread. If the writer got
  // there first it has started the log itself and this write is merely one more page.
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
