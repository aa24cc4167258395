#include <gtest/gtest.h>

#include <filesystem>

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
    dir = (std::filesystem::temp_directory_path() /
           ("sl-progress-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir);
    app = std::make_unique<Application>();
    PlayerPrefs::DeleteAll();
  }
  ~ProgressStore() override {
    app.reset();
    std::filesystem::remove_all(dir);
  }
};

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
  EXPECT_EQ(PlayerPrefs::GetInt("GameVibration", 5), 0);
}

TEST_F(ProgressStore, AccessorsUseTheirKeys) {
  PlayerData::SetCash(150);
  PlayerData::SetLevelCount(1400.0f);
  GameManager::SetMissionCount(3);
  GameManager::SetTurkishText("Salamlar");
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
  EXPECT_LE(std::chrono::abs(back - due), std::chrono::nanoseconds(100));
  GameManager::SetNextGiftTime(std::chrono::system_clock::now() - 1s);
  EXPECT_TRUE(GameManager::GiftAvalible());
  // The text is the decimal FILETIME: 100 ns ticks since 1601.
  EXPECT_EQ(GameManager::ToFileTime(std::chrono::system_clock::time_point{}), 116444736000000000LL);
}

TEST_F(ProgressStore, UnreadableGiftTimerLogsAndIsDueNow) {
  LogCapture capture;
  PlayerPrefs::SetString("LastBonusTime", "yesterday");
  EXPECT_TRUE(GameManager::GiftAvalible());
  EXPECT_TRUE(capture.Contains("LastBonusTime", LogType::Error));
}

}  // namespace
