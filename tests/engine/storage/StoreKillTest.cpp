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

// The child: continues from the frame the file holds, writing one frame counter and
// kKeysPerFrame values per frame, and reports each frame once it has ended (and so been
// committed). Never returns.
[[noreturn]] void WriteFramesUntilKilled(int fd) {
  Application app;
  int frame = PlayerPrefs::GetInt("frame");
  for (;;) {
    ++frame;
    PlayerPrefs::SetInt("frame", frame);
    for (int k = 0; k < kKeysPerFrame; ++k) PlayerPrefs::SetString("k" + std::to_string(k), Payload(frame, k));
    app.Frame();
    if (write(fd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
  }
}

TEST(StorageKill, AKilledWriterKeepsEveryCommittedFrameWhole) {
  StoreFolder folder;
  std::mt19937 rng(61);
  int last = 0;  // the last frame the writer reported
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteFramesUntilKilled(fds[1]);
    }
    close(fds[1]);

    // Let it run a few hundred frames (with background passes over the log), then kill it at
    // a random moment of the frames that follow.
    const int target = last + 300 + static_cast<int>(rng() % 400);
    int reported = 0;
    while (last < target && read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
      last = reported;
    usleep(rng() % 3000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) last = reported;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
    ASSERT_GE(last, target) << "the writer stopped early";

    ASSERT_EQ(IntegrityCheck(folder.file()), "ok");
    auto rows = FileRows(folder.file());
    ASSERT_EQ(rows.count("frame"), 1u);
    const int frame = std::stoi(rows["frame"].text);
    // Every ended frame is there; the kill lost at most the frame it interrupted.
    EXPECT_GE(frame, last);
    EXPECT_LE(frame, last + 1);
    // Each frame's values arrive together.
    for (int k = 0; k < kKeysPerFrame; ++k) {
      std::string key = "k" + std::to_string(k);
      ASSERT_EQ(rows[key].text, Payload(frame, k)) << key;
    }
    last = frame;
  }

  // The store itself reopens the killed file.
  EXPECT_EQ(PlayerPrefs::GetInt("frame"), last);
  EXPECT_EQ(PlayerPrefs::GetString("k7"), Payload(last, 7));
}

}  // namespace
}  // namespace sl::test
