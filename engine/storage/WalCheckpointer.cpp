#include "engine/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace sl {

namespace {

// Least time between two passes: a writer that commits every frame asks for one each frame.
constexpr auto kPassSpacing = std::chrono::milliseconds(20);
// The log starts over from here only when commits come at least kStartInterval apart and the
// next is expected no sooner than kStartMargin (see PassOnce).
constexpr std::chrono::nanoseconds kStartInterval = std::chrono::milliseconds(8);
constexpr std::chrono::nanoseconds kStartMargin = std::chrono::milliseconds(6);

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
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

void WalCheckpointer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (stop_) break;
    requested_ = false;
    lock.unlock();
    PassOnce();
    lock.lock();
    wake_.wait_for(lock, kPassSpacing, [this] { return stop_; });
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
  }
  // Passive: copies what no reader still needs and never takes the writer's lock, so the writer
  // never waits for a pass. Once a pass has copied the whole log, the next write starts the
  // log over from its beginning, and that write syncs the log header.
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK || logFrames <= 0 || copiedFrames != logFrames) return;
  // That sync is better paid here, by one small write, than by the writer's next frame. It
  // takes the writer's lock, so it only goes when the writer commits at a steady pace with
  // frames well apart and the next commit is still a while off: the sync then ends first.
  const long long now = NowNs();
  const long long sinceCommit = now - lastCommitNs_.load(std::memory_order_relaxed);
  const long long interval = commitIntervalNs_.load(std::memory_order_relaxed);
  if (interval < kStartInterval.count() || interval - sinceCommit < kStartMargin.count()) return;
  if (Step(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return;
  if (Step(db_, "PRAGMA user_version=1") != SQLITE_OK || Step(db_, "COMMIT") != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) Step(db_, "ROLLBACK");
  }
}

void WalCheckpointer::NoteCommit() {
  const long long now = NowNs();
  const long long last = lastCommitNs_.exchange(now, std::memory_order_relaxed);
  commitIntervalNs_.store(last ? now - last : 0, std::memory_order_relaxed);
}

void WalCheckpointer::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace sl
