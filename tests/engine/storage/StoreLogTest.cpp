// The write-ahead log behind the store: folded into the file in the background while frames
// keep writing, and fully at a flush.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/storage/PrefsStore.h"

namespace sl::test {
namespace {

TEST(StorageLog, TheLogStartsOverWhileEveryFrameWritesAndEmptiesAtAFlush) {
  StoreFolder folder;
  const std::string file = folder.file();
  int restarts = 0;
  {
    PrefsStore store(file);
    int previous = 0;
    // Back to back, each frame adding a few pages: the background passes never find the
    // writer idle, and the log must still start over. (A commit may find the file held by a
    // background pass; its writes then go with the next one.)
    for (int frame = 0; frame < 3000; ++frame) {
      for (int k = 0; k < 20; ++k)
        store.SetString("k" + std::to_string(k), std::to_string(frame) + std::string(400, 'v'));
      store.Commit();
      if (store.logFrames() < previous) ++restarts;
      previous = store.logFrames();
    }
    EXPECT_GT(restarts, 0);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.pending());
    EXPECT_EQ(store.logFrames(), 0);
    EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
  EXPECT_EQ(IntegrityCheck(file), "ok");
  PrefsStore reopened(file);
  EXPECT_EQ(reopened.GetString("k19", ""), "2999" + std::string(400, 'v'));
}

}  // namespace
}  // namespace sl::test
