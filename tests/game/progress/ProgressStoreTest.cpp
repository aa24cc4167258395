/*
 * Checks how saved progress is read and written through GameManager and PlayerData, both of which
 * work on the shared PlayerPrefs store. The tests plant raw values under the store's keys and read
 * them through the accessors, or write through the accessors and inspect the keys. An absent key
 * gives a quiet default, whereas a damaged value is logged and overwritten with a usable one. Each
 * test runs with its own data directory and application, set up in that order, and starts from an
 * empty store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/GameManager.h"
#include "game/progress/PlayerData.h"

using namespace sl;
using namespace sl::game;
using namespace std::chrono_literals;

namespace {

struct ProgressStore : ::testing::Test {
  std::string dir;
  std::unique_ptr<Application> app;
  ProgressStore() {
    // The seed and the test's name go into the path, so tests running side by side do not share a
    // store.
    dir = (std::filesystem::temp_directory_path() /
           ("sl-progress-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    // An earlier run that was broken off may have left files under the same name.
    std::filesystem::remove_all(dir);
    // The directory must be set before the application is created, so that it does not open the
    // store somewhere else.
    Paths::SetDataDir(dir);
    app = std::make_unique<Application>();
    PlayerPrefs::DeleteAll();
  }
  ~ProgressStore() override {
    // The application goes first, so its directory still exists while it shuts down; files written
    // after the removal would be left behind.
    app.reset();
    std::filesystem::remove_all(dir);
  }
};

// These are the values of absent keys, which differ from the replacements for damaged ones: an
// absent Level reads 0, but a stored -1 becomes 1.
TEST_F(ProgressStore, EmptyStoreReadsItsDefaults) {
  EXPECT_TRUE(GameManager::Sound());
  EXPECT_TRUE(GameManager::Vibration());
  EXPECT_TRUE(GameManager::FastShoot());
  EXPECT_EQ(PlayerData::Gold(), 0);
  EXPECT_EQ(PlayerData::Cash(), 0);
  EXPECT_EQ(PlayerData::Level(), 0);
  EXPECT_EQ(GameManager::MissionCount(), 0);
  EXPECT_EQ(GameManager::Grenade(), 0);
  EXPECT_EQ(GameManager::Health(), 0);
  EXPECT_EQ(PlayerData::LevelCount(), 0.0f);
  EXPECT_EQ(GameManager::GunShotErrorRate(), 0.0f);
  EXPECT_EQ(GameManager::AdsPeriod(), 0);
  EXPECT_EQ(GameManager::TurkishText(), "");
  EXPECT_TRUE(GameManager::GiftAvalible());
}

// Only 1 means on. Other non-zero numbers read as off, although a missing flag reads as on.
TEST_F(ProgressStore, FlagsReadOnOnlyWhenStoredAsOne) {
  const struct {
    int stored;
    bool on;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto& c : cases) {
    PlayerPrefs::SetInt("GameSound", c.stored);
    EXPECT_EQ(GameManager::Sound(), c.on) << c.stored;
  }
  GameManager::SetVibration(false);
  // The fallback of 5 proves that the setter stored a 0 and did not just remove the key.
  EXPECT_EQ(PlayerPrefs::GetInt("GameVibration", 5), 0);
}

TEST_F(ProgressStore, AccessorsUseTheirKeys) {
  PlayerData::SetCash(150);
  PlayerData::SetLevelCount(1400.0f);
  GameManager::SetMissionCount(3);
  GameManager::SetTurkishText("Salamlar");
  // The keys are spelled out because saved games depend on them; some differ from the accessor's
  // name, and a renamed key would lose the player's progress.
  EXPECT_EQ(PlayerPrefs::GetInt("cash", 0), 150);
  EXPECT_EQ(PlayerPrefs::GetFloat("LevelCount", 0.0f), 1400.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("MissionCountCount", 0), 3);
  EXPECT_EQ(PlayerPrefs::GetString("TurkishText_Firebase", ""), "Salamlar");
}

TEST_F(ProgressStore, GiftTimerRoundTripsWithinOneTick) {
  auto due = std::chrono::system_clock::now() + 24h;
  GameManager::SetNextGiftTime(due);
  EXPECT_FALSE(GameManager::GiftAvalible());
  auto back = GameManager::NextGiftTime();
  // The clock can be finer than the stored format, so up to one tick of 100 ns may be lost on the
  // way.
  EXPECT_LE(std::chrono::abs(back - due), std::chrono::nanoseconds(100));
  GameManager::SetNextGiftTime(std::chrono::system_clock::now() - 1s);
  EXPECT_TRUE(GameManager::GiftAvalible());
  // The text is the decimal FILETIME: 100 ns ticks since 1601.
  EXPECT_EQ(GameManager::ToFileTime(std::chrono::system_clock::time_point{}), 116444736000000000LL);
}

TEST_F(ProgressStore, ASavedValueOutOfRangeOrOfAnotherKindIsLoggedOnceAndReplaced) {
  using Stored = std::variant<int, float, std::string>;
  // One damaged entry: what is stored, which accessor reads it, what must come back and how the
  // warning describes it. Ints and floats are both read as double so that one table can hold them.
  struct Case {
    const char* key;
    Stored stored;
    std::function<double()> read;
    double want;       // read, and then held by the store
    const char* says;  // part of the one warning
  };
  // These wrap the int and float accessors into the common reader type. The inner lambda copies
  // the function pointer, so it stays valid after the wrapper returns.
  auto i = [](int (*f)()) { return [f] { return static_cast<double>(f()); }; };
  auto f = [](float (*g)()) { return [g] { return static_cast<double>(g()); }; };
  const std::vector<Case> cases = {
      {"MissionCountCount", 9, i(GameManager::MissionCount), 1, "is 9, outside [1, 8]"},
      {"MissionCountCount", -1, i(GameManager::MissionCount), 1, "is -1"},
      {"MissionCountCount", 0, i(GameManager::MissionCount), 1, "is 0, outside [1, 8]"},  // after the first entry
      {"MissionCountCount", 2.0f, i(GameManager::MissionCount), 1, "is not a whole number"},
      {"Gold", -5, i(PlayerData::Gold), 0, "is -5, outside [0, 2147483647]"},
      {"cash", std::string("lots"), i(PlayerData::Cash), 0, "is not a whole number"},
      {"Level", -1, i(PlayerData::Level), 1, "is -1"},
      {"LevelCount", std::numeric_limits<float>::quiet_NaN(), f(PlayerData::LevelCount), 1400, "is NaN"},
      {"LevelCount", std::numeric_limits<float>::infinity(), f(PlayerData::LevelCount), 1400, "is Infinity"},
      {"LevelCount", 0.0f, f(PlayerData::LevelCount), 1400, "is 0"},
      {"GrenadeCount", 5, i(GameManager::Grenade), 0, "is 5, outside [0, 3]"},
      {"HealthCount", -2, i(GameManager::Health), 0, "is -2, outside [0, 1]"},
      {"AdsPeriod_firebase", -3, i(GameManager::AdsPeriod), 2, "is -3"},
      {"GunShotErrorRate_firebase", 2.0f, f(GameManager::GunShotErrorRate), 0.01f, "is 2, outside [0, 1]"},
      {"AddTimeM3_firebase", -16.0f, f(GameManager::AddTimeM3), 16, "is -16"},
      {"DeadTimeM7_firebase", 1e9f, f(GameManager::DeadTimeM7), 14, "is 1E+09"},
      {"AlarmTimeM2_firebase", std::string("5"), f(GameManager::AlarmTimeM2), 5, "is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.says);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("FirstLogin", 1);
    // Both marks are needed to make mission 0 invalid: the next test sets FirstLogin alone and 0
    // is still accepted.
    PlayerPrefs::SetInt("_stage", 1);
    // Picks the setter that matches the type held, since writing a value under another type is
    // itself one of the faults being tested.
    std::visit([&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int>) PlayerPrefs::SetInt(c.key, v);
      else if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat(c.key, v);
      else PlayerPrefs::SetString(c.key, v);
    }, c.stored);
    // Created after the store is prepared, so the count below covers only what the reads log.
    LogCapture log;
    EXPECT_FLOAT_EQ(static_cast<float>(c.read()), static_cast<float>(c.want));
    // Stops the test here if nothing was logged, because the next lines read the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Warning);
    EXPECT_NE(log.lines()[0].text.find("Saved \"" + std::string(c.key) + "\" " + c.says), std::string::npos)
        << log.lines()[0].text;
    // The store holds the replacement: the next read says nothing.
    EXPECT_FLOAT_EQ(static_cast<float>(c.read()), static_cast<float>(c.want));
    // Still one line in total: had the replacement only been returned and not saved, this second
    // read would have warned again.
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

// Zero is a real state between installation and the end of the first entry. Replacing it too early
// would log a warning about a healthy store.
TEST_F(ProgressStore, MissionZeroIsTheFreshInstallsUntilTheFirstEntry) {
  LogCapture log;
  PlayerPrefs::SetInt("MissionCountCount", 0);
  EXPECT_EQ(GameManager::MissionCount(), 0);
  PlayerPrefs::SetInt("FirstLogin", 1);  // the first entry writes this first, then reads the mission
  EXPECT_EQ(GameManager::MissionCount(), 0);
  EXPECT_TRUE(log.lines().empty());
}

// Sums stop at the int limits instead of overflowing: 2147483642 plus 100 gives 2147483647, and
// 100 minus 500 gives 0. The smallest int is included because it has no positive counterpart, so
// code that negates the amount would overflow.
TEST_F(ProgressStore, BalancesNeitherWrapNorGoBelowZero) {
  struct Case {
    int start;
    int amount;
    int want;
  };
  const int top = std::numeric_limits<int>::max();
  for (const Case& c : {Case{100, 50, 150}, Case{top - 5, 100, top}, Case{top, top, top}, Case{100, -500, 0},
                        Case{0, std::numeric_limits<int>::min(), 0}}) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
    PlayerData::SetGold(c.start);
    PlayerData::SetCash(c.start);
    EXPECT_EQ(PlayerData::AddGold(c.amount), c.want);
    EXPECT_EQ(PlayerData::AddCash(c.amount), c.want);
    // The return value alone is not enough; the limited balance must also be what was stored.
    EXPECT_EQ(PlayerData::Gold(), c.want);
    EXPECT_EQ(PlayerData::Cash(), c.want);
  }
}

// Text that is no number cannot give a due time. The gift is then available at once, so a damaged
// entry cannot lock the player out, and the entry is logged as an error, not a warning.
TEST_F(ProgressStore, UnreadableGiftTimerLogsAndIsDueNow) {
  LogCapture capture;
  PlayerPrefs::SetString("LastBonusTime", "yesterday");
  EXPECT_TRUE(GameManager::GiftAvalible());
  EXPECT_TRUE(capture.Contains("LastBonusTime", LogType::Error));
}

}  // namespace
