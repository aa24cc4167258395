// The bot on the range's time trial: it taps TIME TRIAL, waits out the countdown, clears every
// practice target once (they rise again, it remembers) and the run's time is saved; a second,
// slower run leaves the best time as it was.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "game/bot/AutoPlayer.h"
#include "game/mission/TPSBundleTimeTrial.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {
namespace {

class BotTimeTrial : public sl::test::GameFixture {
 protected:
  BotTimeTrial() { LoadRange(); }
  void LoadRange() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    SceneManager::LoadScene("Range");
    app->RunFrames(2);
  }
  // A bot that runs one trial; the application stops after it.
  AutoPlayer* RunOneTrial(float skill, uint64_t seed) {
    auto owned = std::make_unique<AutoPlayer>(skill, seed);
    AutoPlayer* bot = owned.get();
    bot->SetTimeTrials(1);
    app->AddSubsystem(std::move(owned));
    app->RunFor(150.0f);
    return bot;
  }
};

TEST_F(BotTimeTrial, ARunSavesTheBestTimeAndASlowerRunKeepsIt) {
  AutoPlayer* bot = RunOneTrial(0.9f, 3);
  ASSERT_EQ(bot->timeTrialsRun(), 1);
  ASSERT_TRUE(PlayerPrefs::HasKey(TPSBundleTimeTrial::kBestKey));
  const float best = PlayerPrefs::GetFloat(TPSBundleTimeTrial::kBestKey, 0.0f);
  EXPECT_GT(best, 3.0f) << "six targets out to 140 units take a while";
  EXPECT_LT(best, 30.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(TPSBundleTimeTrial::kPerfectKey, 0.0f), best) << "nobody shoots back here";
  auto* trial = FindObjectOfType<TPSBundleTimeTrial>();
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->enemiesInfo->text, "Enemies left: 0");
  EXPECT_EQ(trial->bestInfo->text, TPSBundleTimeTrial::Label(best));

  Relaunch();
  LoadRange();
  trial = FindObjectOfType<TPSBundleTimeTrial>();
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->bestInfo->text, TPSBundleTimeTrial::Label(best)) << "the record shows before the run";
  AutoPlayer* slow = RunOneTrial(0.2f, 4);
  ASSERT_EQ(slow->timeTrialsRun(), 1);
  EXPECT_GT(trial->totalTime, best);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(TPSBundleTimeTrial::kBestKey, 0.0f), best);
  EXPECT_EQ(trial->bestInfo->text, TPSBundleTimeTrial::Label(best));
  EXPECT_EQ(trial->currentInfo->text, TPSBundleTimeTrial::Label(trial->totalTime));
}

}  // namespace
}  // namespace sl::game::test
