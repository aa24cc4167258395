// First-run set-up and the remote tunables.
#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/RemoteConfig.h"
#include "game/progress/Firebase_Remote.h"
#include "game/progress/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/StartupSceneManager.h"

namespace sl::game {
namespace {

using Startup = test::GameFixture;

// The start-up object as the start-up scene holds it.
void Launch() {
  // The tests read the saved values straight after Launch without running a frame, so the
  // first-run work has to happen while the component is being added.
  GameObject* go = GameObject::Create("StartupSceneManager");
  go->AddComponent<StartupSceneManager>();
}

TEST_F(Startup, FreshInstallWritesTheFirstRunValues) {
  // Opened before Launch, because the message is logged during it.
  LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("First Time Opening"));
  EXPECT_EQ(PlayerPrefs::GetInt("_Status0", 0), 1);
  // The fallback of -1 differs from the expected 0, so a key that was not written fails the check.
  // FIRSTTIMEOPENING below is read with a fallback of 1 for the same reason.
  EXPECT_EQ(PlayerPrefs::GetInt("_Eguipped", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("_Eguipped_badge", 0), 100);
  EXPECT_EQ(GameManager::Grenade(), 2);
  EXPECT_EQ(PlayerData::Level(), 1);
  EXPECT_EQ(PlayerData::LevelCount(), 1400.0f);
  for (const char* key : {"ToggleHDGraphic", "ToggleMusic", "ToggleVibration"}) EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 1) << key;
  EXPECT_TRUE(GameManager::FastShoot());
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleMod", 0), 1);
  // The first-run numbers are not the in-app defaults of the remote configuration: 2 here against
  // 4 there, and 16.0 against 16.1 for the added times. The number in the store thus tells which
  // step wrote it.
  EXPECT_EQ(GameManager::AdsPeriod(), 2);
  EXPECT_EQ(GameManager::TurkishText(), "Salamlar");
  EXPECT_FLOAT_EQ(GameManager::GunShotErrorRate(), 0.01f);
  EXPECT_EQ(GameManager::AlarmTimeM2(), 5.0f);
  EXPECT_EQ(GameManager::DeadTimeM7(), 14.0f);
  EXPECT_EQ(GameManager::AddTimeM6(), 16.0f);
  EXPECT_EQ(GameManager::AddTimeM5(), 16.0f);
  EXPECT_EQ(GameManager::AddTimeM3(), 16.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("FIRSTTIMEOPENING", 1), 0);
}

TEST_F(Startup, SecondLaunchChangesNothing) {
  Launch();
  // Play changes some of the first-run values.
  GameManager::SetGrenade(0);
  PlayerData::SetLevel(4);
  GameManager::SetAdsPeriod(9);
  PlayerPrefs::SetInt("_Eguipped", 3);
  LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("NOT First Time Opening"));
  // "NOT First Time Opening" contains the shorter message, so a substring search cannot rule the
  // first run out; whole lines are compared instead.
  for (const auto& line : log.lines()) EXPECT_NE(line.text, "First Time Opening");
  EXPECT_EQ(GameManager::Grenade(), 0);
  EXPECT_EQ(PlayerData::Level(), 4);
  EXPECT_EQ(GameManager::AdsPeriod(), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("_Eguipped", -1), 3);
}

TEST_F(Startup, LoadsTheNextSceneByName) {
  SceneManager::RegisterScene("Next", [](Scene&) { return true; });
  GameObject* go = GameObject::Create("StartupSceneManager");
  // NextLevel is set after the component was added, so the scene change must wait at least until
  // then. One frame is enough for it.
  go->AddComponent<StartupSceneManager>()->NextLevel = "Next";
  app->RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
}

// Seeds the store with values unlike both the in-app defaults and the remote documents used below,
// so the tests can tell who wrote last. For the ads period, 2 means untouched, 4 the in-app
// default, and 5 or 6 a remote value.
class Remote : public test::GameFixture {
 protected:
  Remote() {
    rc = app->GetOrCreateSubsystem<RemoteConfig>();
    PlayerPrefs::SetInt("LeftGift", 3);
    PlayerPrefs::SetInt("RentGift", 1);
    GameManager::SetAdsPeriod(2);
    GameManager::SetAddTimeM3(16.0f);
  }
  // A remote-configuration object that starts at once, as in the start-up scene.
  Firebase_Remote* Start() {
    // The fetch starts with the component, so the address has to be set on rc before Start is
    // called.
    GameObject* go = GameObject::Create("Firebase");
    Firebase_Remote* fr = go->AddComponent<Firebase_Remote>();
    return fr;
  }
  RemoteConfig* rc;
};

TEST_F(Remote, SuccessfulFetchResetsGiftsAndWritesActivatedValues) {
  rc->SetAddress(WriteFile("rc.json", R"({"ads_period": 6, "add_time_m3": 20.5, "turkce_metin": "Merhaba"})"));
  LogCapture log;
  Firebase_Remote* fr = Start();
  // Gives the fetch and the steps after it time to finish; nothing here waits for completion.
  app->RunFrames(3);
  ASSERT_TRUE(log.Contains("Fetch completed successfully!"));
  const char* order[] = {"RemoteConfig configured and ready!", "Fetching data...", "Fetch completed successfully!",
                         "Remote data loaded and ready (last fetch time "};
  // at only moves forward, so a line counts only if it stands at or after the previous match. Once
  // a line is missing, at stays at the end and the later lines fail too.
  size_t at = 0;
  for (const char* line : order) {
    while (at < log.lines().size() && log.lines()[at].text.find(line) == std::string::npos) ++at;
    EXPECT_LT(at, log.lines().size()) << "missing or out of order: " << line;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("LeftGift", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("RentGift", -1), 0);
  // Remote values where the document has them, the in-app defaults elsewhere.
  EXPECT_EQ(GameManager::AdsPeriod(), 6);
  EXPECT_EQ(GameManager::AddTimeM3(), 20.5f);
  EXPECT_EQ(GameManager::TurkishText(), "Merhaba");
  // 16.1, 6.1 and 5.1 have no exact binary form, hence the tolerant comparison; 20.5 has one and
  // is compared exactly.
  EXPECT_FLOAT_EQ(GameManager::AddTimeM5(), 16.1f);
  EXPECT_FLOAT_EQ(GameManager::DeadTimeM7(), 6.1f);
  EXPECT_FLOAT_EQ(GameManager::AlarmTimeM2(), 5.1f);
  EXPECT_TRUE(GameManager::FastShoot());
  EXPECT_TRUE(fr->isFirebaseInitialized);
  // The component's own field must follow the activated value as well as the store.
  EXPECT_EQ(fr->AdsPeriod, 6);
}

TEST_F(Remote, EmptyDocumentWritesTheInAppDefaults) {
  // An empty object is still a successful fetch, so the seeded 2 and 16.0 give way to the in-app 4
  // and 16.1.
  rc->SetAddress(WriteFile("rc.json", "{}"));
  Start();
  app->RunFrames(3);
  EXPECT_EQ(GameManager::AdsPeriod(), 4);
  EXPECT_FLOAT_EQ(GameManager::AddTimeM3(), 16.1f);
  EXPECT_FLOAT_EQ(GameManager::AddTimeM6(), 16.1f);
  EXPECT_FLOAT_EQ(GameManager::GunShotErrorRate(), 0.01f);
}

TEST_F(Remote, FailedFetchOnlyLogsAndKeepsTheSavedValues) {
  // No such file is written, so the fetch fails on reading it.
  rc->SetAddress(dir + "/missing.json");
  LogCapture log;
  Start();
  app->RunFrames(3);
  // Warnings, the first naming the address and what went wrong.
  EXPECT_TRUE(log.Contains("Fetch encountered an error. file://" + dir + "/missing.json: ", LogType::Warning));
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason", LogType::Warning));
  EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
  // Unlike the empty document, a failed fetch does not write the in-app defaults either: the
  // seeded 3, 1, 2 and 16.0 all stay.
  EXPECT_EQ(PlayerPrefs::GetInt("LeftGift", -1), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("RentGift", -1), 1);
  EXPECT_EQ(GameManager::AdsPeriod(), 2);
  EXPECT_EQ(GameManager::AddTimeM3(), 16.0f);
}

TEST_F(Remote, RemoteValuesOutOfRangeAreNamedAndTheSavedOnesKept) {
  // Four values out of range beside two good ones, since a bad value must not cost its neighbours:
  // 20.5 and 16.5 still arrive.
  const std::string address = WriteFile(
      "rc.json", R"({"ads_period": -5, "gun_shot_error_rate": 1e300, "add_time_m3": 20.5, "dead_time_m7": -1,
                     "add_time_m5": 99999, "add_time_m6": 16.5})");
  rc->SetAddress(address);
  LogCapture log;
  Firebase_Remote* fr = Start();
  app->RunFrames(3);
  ASSERT_TRUE(log.Contains("Fetch completed successfully!"));
  // The copy before activation saved the in-app defaults; the bad remote values keep them.
  EXPECT_EQ(GameManager::AdsPeriod(), 4);
  EXPECT_FLOAT_EQ(GameManager::GunShotErrorRate(), 0.01f);
  EXPECT_FLOAT_EQ(GameManager::DeadTimeM7(), 6.1f);
  EXPECT_FLOAT_EQ(GameManager::AddTimeM5(), 16.1f);
  EXPECT_FLOAT_EQ(GameManager::AddTimeM3(), 20.5f);
  EXPECT_FLOAT_EQ(GameManager::AddTimeM6(), 16.5f);
  EXPECT_EQ(fr->AdsPeriod, 4);
  // 1e300 is far beyond the largest float, about 3.4e38, yet the message names it in full. The
  // range check therefore has to see the value before it is narrowed to a float.
  for (const char* part : {"\"ads_period\" is -5, outside [0, 10000]; keeping 4",
                           "\"gun_shot_error_rate\" is 1E+300, outside [0, 1]; keeping 0.01",
                           "\"dead_time_m7\" is -1, outside [0, 3600]; keeping 6.1",
                           "\"add_time_m5\" is 99999, outside [0, 3600]; keeping 16.1"})
    EXPECT_TRUE(log.Contains("Remote configuration " + address + ": " + part, LogType::Warning)) << part;
}

TEST_F(Remote, ThrottledFetchSaysUntilWhen) {
  rc->SetAddress(WriteFile("rc.json", "{}"));
  Firebase_Remote* fr = Start();
  app->RunFrames(2);
  // Start has already made the first fetch, so counting from 1 uses up the window exactly and the
  // fetch after the loop is one too many.
  for (int i = 1; i < RemoteConfig::kFetchesPerWindow; ++i) {
    fr->FetchDataAsync();
    app->RunFrames(2);
  }
  // Opened only now, so the lines belong to the refused fetch and not to the earlier ones.
  LogCapture log;
  fr->FetchDataAsync();
  app->RunFrames(2);
  EXPECT_TRUE(log.Contains("Fetch encountered an error. throttled until ", LogType::Warning));
  EXPECT_TRUE(log.Contains("Fetch throttled until ", LogType::Warning));
}

TEST_F(Remote, FetchThatEndsAfterItsSceneStillReachesTheStore) {
  rc->SetAddress(WriteFile("rc.json", R"({"ads_period": 5})"));
  SceneManager::RegisterScene("Menu", [](Scene&) { return true; });
  Start();
  // No frame runs between Start and this call, so the scene goes away while the fetch is still
  // under way.
  SceneManager::LoadScene("Menu");
  LogCapture log;
  app->RunFrames(3);
  // The object went with its scene and cleared instance, so the steps that finish the fetch must
  // not rely on it.
  EXPECT_EQ(Firebase_Remote::instance, nullptr);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_EQ(GameManager::AdsPeriod(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("LeftGift", -1), 0);
}

}  // namespace
}  // namespace sl::game
