// Values, kinds and defaults of the saved settings, in memory and after the file is reopened,
// and when writes reach the file.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include "StoreTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::test {
namespace {

using Value = std::variant<int, float, std::string>;

// The kind held by the variant picks the setter, so one loop can write a table of mixed kinds.
void Write(const std::string& key, const Value& v) {
  if (const int* i = std::get_if<int>(&v)) PlayerPrefs::SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
  else PlayerPrefs::SetString(key, std::get<std::string>(v));
}

bool SameFloat(float a, float b) {
  // NaN is unequal even to itself and has many bit patterns, so any two NaNs count as the same
  // here.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;  // tells 0.0 from -0.0
}

// Reads key with all three getters: the one of v's kind must give v, the others their defaults.
void ExpectHolds(const std::string& key, const Value& v, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_TRUE(PlayerPrefs::HasKey(key));
  // These three defaults occur in none of the test tables, so a getter that wrongly falls back
  // can't be mistaken for one that found the value.
  const int intDefault = -77;
  const float floatDefault = 42.5f;
  const std::string stringDefault = "fallback";
  int i = PlayerPrefs::GetInt(key, intDefault);
  float f = PlayerPrefs::GetFloat(key, floatDefault);
  std::string s = PlayerPrefs::GetString(key, stringDefault);
  if (const int* want = std::get_if<int>(&v)) {
    EXPECT_EQ(i, *want);
  } else {
    EXPECT_EQ(i, intDefault);
  }
  if (const float* want = std::get_if<float>(&v)) {
    EXPECT_TRUE(SameFloat(f, *want)) << f << " vs " << *want;
  } else {
    EXPECT_EQ(f, floatDefault);
  }
  if (const std::string* want = std::get_if<std::string>(&v)) {
    EXPECT_EQ(s, *want);
  } else {
    EXPECT_EQ(s, stringDefault);
  }
}

struct RoundTrip {
  std::string key;
  Value value;
};

TEST(StoragePrefs, EveryKindRoundTripsThroughMemoryAndTheFile) {
  StoreFolder folder;
  // The keys are under test as much as the values: one has quotes and SQL in it, one is empty, one
  // contains a nul. The explicit lengths, such as 7 for "key", the nul and "nul", keep std::string
  // from stopping at the nul.
  const std::vector<RoundTrip> cases = {
      {"zero", 0},
      {"negative", -1},
      {"int min", INT_MIN},
      {"int max", INT_MAX},
      {"half", 1.5f},
      {"negative zero", -0.0f},
      {"smallest float", std::numeric_limits<float>::denorm_min()},
      {"largest float", FLT_MAX},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"empty text", std::string()},
      {"text", std::string("Sniper \xC3\xBC\xE2\x9C\x93")},
      {"embedded nul", std::string("a\0b", 3)},
      {"long text", std::string(200000, 'x')},
      {"Robert'); DROP TABLE prefs;--", std::string("key quoting")},
      {"", 7},
      {std::string("key\0nul", 7), 8},
  };
  // Everything is written before anything is read, so two keys that were mixed up would overwrite
  // each other and show.
  for (const auto& c : cases) Write(c.key, c.value);
  for (const auto& c : cases) ExpectHolds(c.key, c.value, "memory: " + c.key);
  // There is no Save before this, so Close itself has to write what is pending. The next read
  // opens the file again, which means the second round can't be answered from memory.
  PlayerPrefs::Close();
  for (const auto& c : cases) ExpectHolds(c.key, c.value, "file: " + c.key);
  EXPECT_EQ(IntegrityCheck(folder.file()), "ok");
}

TEST(StoragePrefs, MissingKeysReadAsTheDefaultOfTheCall) {
  StoreFolder folder;
  // Makes sure the store isn't empty, so a miss is a failed match and not just an empty table.
  PlayerPrefs::SetInt("present", 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing", -2.5f), -2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
  // Keys match exactly.
  EXPECT_FALSE(PlayerPrefs::HasKey("Present"));
  EXPECT_FALSE(PlayerPrefs::HasKey("present "));
}

TEST(StoragePrefs, WritingReplacesValueAndKind) {
  StoreFolder folder;
  // Each first kind is overwritten by each second kind, nine pairs in all. The second values
  // differ from the first ones, so replacing an int by an int is visible as well.
  const std::vector<Value> kinds = {Value(5), Value(2.25f), Value(std::string("gold"))};
  const std::vector<Value> second = {Value(-9), Value(-0.5f), Value(std::string("cash"))};
  std::vector<std::pair<std::string, Value>> expected;
  for (size_t a = 0; a < kinds.size(); ++a) {
    for (size_t b = 0; b < second.size(); ++b) {
      std::string key = "k" + std::to_string(a) + std::to_string(b);
      Write(key, kinds[a]);
      Write(key, second[b]);
      expected.emplace_back(key, second[b]);
    }
  }
  // Values that compare equal but are not the same value.
  PlayerPrefs::SetFloat("zero", 0.0f);
  // Puts 0.0 into the file first. A store that skipped unchanged values by comparing with == would
  // then drop the write of -0.0 below.
  PlayerPrefs::Save();
  PlayerPrefs::SetFloat("zero", -0.0f);
  expected.emplace_back("zero", Value(-0.0f));
  for (const auto& [key, v] : expected) ExpectHolds(key, v, "memory: " + key);
  PlayerPrefs::Close();
  for (const auto& [key, v] : expected) ExpectHolds(key, v, "file: " + key);
  // The file holds one row per key, of the last kind written.
  auto rows = FileRows(folder.file());
  // Nine pairs plus "zero" make ten rows; a leftover row of the earlier kind would raise the
  // count.
  EXPECT_EQ(rows.size(), expected.size());
  // k02 went from int to string and k20 from string to int, so the kind column reads 3 for text
  // and 1 for an int.
  EXPECT_EQ(rows["k02"].kind, 3);
  EXPECT_EQ(rows["k20"].kind, 1);
}

TEST(StoragePrefs, DeletesReachTheFile) {
  StoreFolder folder;
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetString("c", "three");
  // With the rows already in the file, the delete below has to remove one there and not merely
  // cancel a pending write.
  PlayerPrefs::Save();
  PlayerPrefs::DeleteKey("a");
  // Deleting a key that doesn't exist is allowed and changes nothing.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  // A key deleted and written again in one commit keeps the new value.
  PlayerPrefs::DeleteKey("b");
  // The order within a commit counts: applying the delete after this write would lose the value.
  PlayerPrefs::SetFloat("b", 4.0f);
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetFloat("b"), 4.0f);

  // DeleteAll drops what the file held and what was written since, but not what follows it.
  PlayerPrefs::SetInt("d", 4);
  // At this point b and c are in the file while d is only pending, and all three must go. The
  // write of e comes later and is the one row left.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("e", 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_FALSE(PlayerPrefs::HasKey("d"));
  PlayerPrefs::Close();
  auto rows = FileRows(folder.file());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows["e"].text, "5");
  EXPECT_EQ(PlayerPrefs::GetInt("e"), 5);
}

// Writes a value from Update and records whether the file has it by LateUpdate.
class FrameWriter : public Component {
  SL_OBJECT(FrameWriter, Component)

 public:
  std::string file;
  int value = 0;
  // Starts as true, so finding false after a frame also proves that LateUpdate ran.
  bool inFileAtLateUpdate = true;

  void Update() override { PlayerPrefs::SetInt("fromUpdate", value); }
  // Looks into the file itself, because PlayerPrefs would answer from memory and hide whether a
  // commit took place.
  void LateUpdate() override { inFileAtLateUpdate = FileRows(file).count("fromUpdate") > 0; }
};

void FrameWriter::Reflect(TypeBuilder<FrameWriter>&) {}

TEST(StorageCommit, WritesReachTheFileAtFrameEndPauseAndQuit) {
  // Each row is one event that has to bring pending writes to the file without a call to Save.
  struct Case {
    const char* name;
    std::function<void(Application&)> makeDurable;
  };
  const std::vector<Case> cases = {
      {"frame end", [](Application& app) { app.Frame(); }},
      {"pause", [](Application& app) { app.SetPaused(true); }},
      {"quit", [](Application& app) { app.Shutdown(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFolder folder;
    // Declared after the folder and so destroyed before it, which keeps the file in place while
    // the app shuts down.
    Application app;
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetString("name", "Kestrel");
    // Nothing is in the file yet although both values are set; this rules out a store that writes
    // at once.
    EXPECT_TRUE(FileRows(folder.file()).empty());
    c.makeDurable(app);
    auto rows = FileRows(folder.file());
    EXPECT_EQ(rows["level"].text, "12");
    EXPECT_EQ(rows["name"].text, "Kestrel");
  }
}

TEST(StorageCommit, AFrameCommitsOnlyAtItsEnd) {
  StoreFolder folder;
  Application app;
  auto* writer = GameObject::Create("writer")->AddComponent<FrameWriter>();
  writer->file = folder.file();
  writer->value = 1;
  app.Frame();
  // Update has set the key by now, but the commit comes after LateUpdate.
  EXPECT_FALSE(writer->inFileAtLateUpdate);
  EXPECT_EQ(FileRows(folder.file())["fromUpdate"].text, "1");

  // The key is already in the file from the first frame, so only its value can show that the
  // second frame committed too.
  writer->value = 2;
  app.Frame();
  EXPECT_EQ(FileRows(folder.file())["fromUpdate"].text, "2");
}

TEST(StorageCommit, WithoutAnApplicationOnlySaveCommits) {
  StoreFolder folder;
  PlayerPrefs::SetInt("tool", 1);
  EXPECT_TRUE(FileRows(folder.file()).empty());
  // The uncommitted value is still readable, since reads see pending writes.
  EXPECT_EQ(PlayerPrefs::GetInt("tool"), 1);
  PlayerPrefs::Save();
  EXPECT_EQ(FileRows(folder.file())["tool"].text, "1");

  // An Application started later takes over the commits.
  Application app;
  // The store was already open before the app existed, and still the frame's end commits this
  // write without a Save.
  PlayerPrefs::SetInt("tool", 2);
  app.Frame();
  EXPECT_EQ(FileRows(folder.file())["tool"].text, "2");
}

}  // namespace
}  // namespace sl::test
