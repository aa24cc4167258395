#pragma once
// Folds a SQLite write-ahead log back into its database file on a thread and connection of its
// own, so that the frame that commits never pays for a checkpoint.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace sl {

class WalCheckpointer {
 public:
  // path: the database file; it must already exist (the writer creates it).
  explicit WalCheckpointer(std::string path);
  ~WalCheckpointer();  // Stop()
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for one pass soon. Starts the thread on first use and returns at once; any thread.
  void Request();
  // Tells the time of a commit of the writer that just ended; main thread, cheap.
  void NoteCommit();
  // Waits for a pass in progress, then ends the thread and closes its connection.
  void Stop();

 private:
  void Run();
  void PassOnce();
  void Close();

  std::string path_;
  sqlite3* db_ = nullptr;  // used by the thread only
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  std::atomic<long long> lastCommitNs_{0};      // steady clock
  std::atomic<long long> commitIntervalNs_{0};  // between the last two commits
};

}  // namespace sl
