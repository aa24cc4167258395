// A writer killed at random moments of a long run of frames: the file must hold every frame it
// had committed, whole, and stay sound.
#include <gtest/gtest.h>
#include <signal.h>

#include <random>

#include "StoreTestSupport.h"
#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::test {
namespace {

constexpr int kKeysPerFrame = 32;

std::string Payload(int frame, int key) {
  // ~130 bytes, so that a frame spans pages and the log fills fast enough to be checkpointed.
  return std::to_string(frame) + ":" + std::to_string(key) + ":" + std::string(120, static_cast<char>('a' + key % 26));
}

struct Report {
  int written;    // the frame whose values were just set and whose frame has ended
  int committed;  // the frame the file held right after, by a reader of its own
};

// The child: continues from the frame the file holds, writing one frame counter and
// kKeysPerFrame values per frame, and reports each frame after it ends. Never returns.
[[noreturn]] void WriteFramesUntilKilled(int fd, const std::string& file) {
  Application app;
  int frame = PlayerPrefs::GetInt("frame");  // opens (and on the first run creates) the file
  sqlite3* reader = nullptr;
  sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'frame'", -1, &q, nullptr);
  for (;;) {
    ++frame;
    PlayerPrefs::SetInt("frame", frame);
    for (int k = 0; k < kKeysPerFrame; ++k) PlayerPrefs::SetString("k" + std::to_string(k), Payload(frame, k));
    app.Frame();
    Report r{frame, -1};
    if (sqlite3_step(q) == SQLITE_ROW) r.committed = sqlite3_column_int(q, 0);
    sqlite3_reset(q);
    if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(4);
  }
}

TEST(StorageKill, AKilledWriterKeepsEveryCommittedFrameWhole) {
  StoreFolder folder;
  std::mt19937 rng(61);
  Report last{0, 0};
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteFramesUntilKilled(fds[1], folder.file());
    }
    close(fds[1]);

    // Let it run a few hundred frames (several background checkpoints), then kill it at a
    // random moment of the frames that follow.
    const int target = last.written + 300 + static_cast<int>(rng() % 400);
    Report r{};
    while (last.written < target && read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) last = r;
    usleep(rng() % 3000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) last = r;  // reports still in the pipe
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
    ASSERT_GE(last.written, target) << "the writer stopped early";

    ASSERT_EQ(IntegrityCheck(folder.file()), "ok");
    auto rows = FileRows(folder.file());
    ASSERT_EQ(rows.count("frame"), 1u);
    const int frame = std::stoi(rows["frame"].text);
    // Nothing committed is lost; of what was written, at most the frame the kill interrupted
    // and, if a background log restart held the file at a frame end, the frame before it.
    EXPECT_GE(frame, last.committed);
    EXPECT_GE(frame, last.written - 1);
    EXPECT_LE(frame, last.written + 1);
    // Each frame's values arrive together.
    for (int k = 0; k < kKeysPerFrame; ++k) {
      std::string key = "k" + std::to_string(k);
      ASSERT_EQ(rows[key].text, Payload(frame, k)) << key;
    }
    last = Report{frame, frame};
  }

  // The store itself reopens the killed file.
  EXPECT_EQ(PlayerPrefs::GetInt("frame"), last.written);
  EXPECT_EQ(PlayerPrefs::GetString("k7"), Payload(last.written, 7));
}

}  // namespace
}  // namespace sl::test
