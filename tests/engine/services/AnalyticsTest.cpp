/*
 * Tests the analytics log at two levels: an Analytics object with a file set by hand, and the
 * AnalyticsSystem, whose file in the data folder is written as a frame ends. Logged events wait in
 * memory until a flush appends them to the file, one JSON object per line. The tests read the
 * files back to check numbering, what becomes of waiting lines when writing fails, and that saved
 * progress reaches the disk before the event that reports it.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <fstream>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/services/AnalyticsSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/StoreTestSupport.h"

namespace sl {
namespace {

// A missing file gives an empty vector: the stream does not open and the first getline already
// fails.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));  // throws on a bad line
  return out;
}

TEST(AnalyticsTest, EventsAreJsonLinesWithRisingSequence) {
  test::TempDir dir;
  const std::string path = dir.Path("events.jsonl");
  std::string session;
  {
    Analytics a;
    a.SetFile(path);
    session = a.sessionId();
    a.LogSelectContent("LevelStart", "Start 3");
    a.LogLogin();
    // An unescaped newline would split this event over two lines and make ReadLines throw. The
    // bytes ff and fe never occur in UTF-8, yet the event must still come out as a line that
    // parses.
    a.LogEvent("custom", {{"a", "1"}, {"quote", "say \"hi\"\n"}, {"bad utf8", "\xff\xfe"}});
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing before the flush
    ASSERT_TRUE(a.Flush());
    a.LogSelectContent("Rate", "Kabul");
  }  // the last line goes out when the service ends

  auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u);
  // Numbers start at 1 and run on across the flush: the line written as the service ends, at index
  // 3, has seq 4.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["seq"].get<long long>(), static_cast<long long>(i + 1));
    EXPECT_EQ(lines[i]["session_id"].get<std::string>(), session);
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(lines[0]["name"], "select_content");
  EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"content_type", "LevelStart"}, {"item_id", "Start 3"}}));
  EXPECT_EQ(lines[1]["name"], "login");
  EXPECT_TRUE(lines[1]["params"].empty());
  EXPECT_EQ(lines[2]["params"]["quote"], "say \"hi\"\n");
  EXPECT_EQ(lines[3]["params"]["item_id"], "Kabul");

  // A second session appends with its own id and numbers from 1 again.
  {
    Analytics b;
    b.SetFile(path);
    EXPECT_NE(b.sessionId(), session);
    b.LogLogin();
  }
  lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4]["seq"], 1);
}

TEST(AnalyticsTest, WriteErrorIsReportedOnceAndLinesWait) {
  test::TempDir dir;
  LogCapture log;
  Analytics a;
  // The temporary folder exists but the one inside it does not, so the file cannot be opened.
  a.SetFile(dir.Path("missing-folder/events.jsonl"));
  a.LogSelectContent("Dead", "Mission 1");
  EXPECT_FALSE(a.Flush());
  a.LogSelectContent("Dead", "Mission 2");
  EXPECT_FALSE(a.Flush());
  // Two flushes failed but only the first is logged, and both events are still queued.
  EXPECT_EQ(log.Count("Analytics: cannot write"), 1);
  EXPECT_EQ(a.pendingLines(), 2u);

  // Changing the file keeps the queue, so the next flush writes both waiting events in their
  // order.
  a.SetFile(dir.Path("events.jsonl"));
  EXPECT_TRUE(a.Flush());
  auto lines = ReadLines(dir.Path("events.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["params"]["item_id"], "Mission 2");
}

TEST(AnalyticsTest, WritingAgainAfterAFailureSaysSoOnce) {
  test::TempDir dir;
  LogCapture log;
  Analytics a;
  const std::string path = dir.Path("missing-folder/events.jsonl");
  a.SetFile(path);
  a.LogSelectContent("Dead", "Mission 1");
  EXPECT_FALSE(a.Flush());
  EXPECT_EQ(log.Count("resumed"), 0);
  // The folder appears: what waited is written, and one line says so.
  std::filesystem::create_directories(dir.Path("missing-folder"));
  a.LogSelectContent("Dead", "Mission 2");
  EXPECT_TRUE(a.Flush());
  EXPECT_EQ(ReadLines(path).size(), 2u);
  EXPECT_EQ(log.Count("Analytics: writing " + path + " resumed"), 1);
  a.LogSelectContent("Dead", "Mission 3");
  EXPECT_TRUE(a.Flush());
  // The third flush follows a successful one, so it adds no second "resumed" line.
  EXPECT_EQ(log.Count("resumed"), 1);
}

TEST(AnalyticsTest, UnwritableFileKeepsABoundedBacklog) {
  LogCapture log;
  Analytics a;
  a.SetFile("/nonexistent-dir/events.jsonl");
  // Five events more than the limit: the queue stops at kMaxPendingLines and the surplus is
  // counted as dropped.
  for (size_t i = 0; i < Analytics::kMaxPendingLines + 5; ++i) a.LogLogin();
  EXPECT_EQ(a.pendingLines(), Analytics::kMaxPendingLines);
  EXPECT_EQ(a.droppedLines(), 5);
}

TEST(AnalyticsTest, FrameEndFlushesIntoTheDataFolder) {
  test::TempDir dir;
  Paths::SetDataDir(dir.Path("data"));
  Application app;
  AnalyticsSystem::Get().LogSelectContent("Windows", "Shop");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("data/analytics.jsonl")));
  app.Frame();
  auto lines = ReadLines(dir.Path("data/analytics.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"]["item_id"], "Shop");
}

// Sees, between the store's commit and the analytics flush, what each file holds.
class BetweenTheTwo : public Subsystem {
 public:
  // Must stay between the order of the store's subsystem and that of the analytics; outside that
  // range the flags would be taken too early or too late.
  int order() const override { return 1005; }
  void EndFrame() override {
    // Reads the database file rather than asking PlayerPrefs, so a value held only in memory does
    // not count.
    storeHasIt = test::FileRows(Paths::Data("prefs.db"))["Level"].text == "2";
    analyticsHasIt = std::filesystem::exists(Paths::Data("analytics.jsonl"));
  }
  bool storeHasIt = false;
  bool analyticsHasIt = false;
};

TEST(AnalyticsTest, AFramesLineFollowsItsSavedProgressIntoTheFiles) {
  test::TempDir dir;
  Paths::SetDataDir(dir.Path("data"));
  // PlayerPrefs is static and outlives a single test. Closing it here drops a store opened under
  // another data folder, and closing it at the end releases this one before the temporary folder
  // goes.
  PlayerPrefs::Close();
  {
    Application app;
    auto owned = std::make_unique<BetweenTheTwo>();
    // Taken before the move; app owns the object afterwards, so the pointer is good only inside
    // this block.
    BetweenTheTwo* between = owned.get();
    app.AddSubsystem(std::move(owned));
    PlayerPrefs::SetInt("Level", 2);
    AnalyticsSystem::Get().LogSelectContent("Level", "Level 2");
    app.Frame();
    // A kill between the two loses the line, never the progress it reports.
    EXPECT_TRUE(between->storeHasIt);
    EXPECT_FALSE(between->analyticsHasIt);
    EXPECT_EQ(ReadLines(dir.Path("data/analytics.jsonl")).size(), 1u);
  }
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace sl
