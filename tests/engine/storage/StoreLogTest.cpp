// The write-ahead log behind the store: copied into the file in the background so that it
// starts over, and folded in whole at scene loads and at a flush.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "StoreTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PrefsStore.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

void WriteFrame(PrefsStore& store, int frame) {
  for (int k = 0; k < 20; ++k) store.SetString("k" + std::to_string(k), std::to_string(frame) + std::string(400, 'v'));
}

TEST(StorageLog, TheLogStartsOverOnceWritingPausesAndEmptiesAtAFlush) {
  StoreFolder folder;
  const std::string file = folder.file();
  {
    PrefsStore store(file);
    int frame = 0;
    // Back to back, enough for the log to ask for a background pass.
    for (; store.logFrames() < 1200; ++frame) {
      WriteFrame(store, frame);
      ASSERT_TRUE(store.Commit());
    }
    const int before = store.logFrames();
    // Frames with time between them: a pass copies the log whole, and a later commit starts
    // the log over.
    bool restarted = false;
    for (int tries = 0; tries < 300 && !restarted; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      WriteFrame(store, ++frame);
      ASSERT_TRUE(store.Commit());
      restarted = store.logFrames() < before;
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.logFrames(), 0);
    EXPECT_EQ(fs::file_size(file + "-wal"), 0u);
    EXPECT_EQ(PrefsStore(file).GetString("k19", ""), std::to_string(frame) + std::string(400, 'v'));
  }
  EXPECT_FALSE(fs::exists(file + "-wal"));
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

TEST(StorageLog, ASceneLoadFoldsTheLogIntoTheFile) {
  StoreFolder folder;
  const std::string file = folder.file();
  Application app;
  SceneManager::RegisterScene("Next", [](Scene&) { return true; });
  for (int frame = 0; frame < 100; ++frame) {
    for (int k = 0; k < 10; ++k) PlayerPrefs::SetString("k" + std::to_string(k), std::to_string(frame) + std::string(400, 'v'));
    app.Frame();
  }
  ASSERT_GT(fs::file_size(file + "-wal"), 100u * 4096u);
  PlayerPrefs::SetInt("level", 2);
  SceneManager::LoadScene("Next");
  app.Frame();
  // What is left is the header and the one page that started the next log.
  EXPECT_LE(fs::file_size(file + "-wal"), 32u + 24u + 4096u);
  auto rows = FileRows(file);
  EXPECT_EQ(rows["level"].text, "2");
  EXPECT_EQ(rows["k9"].text, "99" + std::string(400, 'v'));
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

}  // namespace
}  // namespace sl::test
