/*
 * Takes interstitial and rewarded ads through loading, showing and closing, mostly by running a
 * set number of frames. The fixture puts the network, the presenter and a pause recorder into one
 * Application, and Watch turns ad events into strings, so a test can compare a whole event
 * sequence at once. Load and Show only start something; the frames run afterwards bring it to its
 * end. The lifetime test at the bottom does without an Application and ticks a presenter by hand.
 */
#include "engine/services/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"

namespace sl {
namespace {

// Records the app's pause notifications (the store flushes on them).
class PauseProbe : public Subsystem {
 public:
  std::vector<bool> pauses;
  void OnPause(bool paused) override { pauses.push_back(paused); }
};

class PrimaryAdNetworkTest : public ::testing::Test {
 protected:
  PrimaryAdNetworkTest() {
    settings.loadLatencySeconds = 0.5f;  // 30 frames
    settings.showSeconds = 1.0f;         // 60 frames
    net = app.GetOrCreateSubsystem<PrimaryAdNetwork>();
    // A test that edits settings afterwards calls SetSettings again before it loads an ad.
    net->SetSettings(settings);
    presenter = app.GetOrCreateSubsystem<AdPresenter>();
    probe = app.GetOrCreateSubsystem<PauseProbe>();
  }

  // The handlers capture the fixture and not the ad, so the list outlives every ad it is fed from.
  // Error codes become part of the text, which lets one comparison pin both the order of events
  // and the code.
  void Watch(FullScreenAd& ad) {
    ad.OnAdLoaded += [this] { events.push_back("loaded"); };
    ad.OnAdFailedToLoad += [this](const AdError& e) { events.push_back("failed to load " + std::to_string(e.code)); };
    ad.OnAdOpening += [this] { events.push_back("opening"); };
    ad.OnAdFailedToShow += [this](const AdError& e) { events.push_back("failed to show " + std::to_string(e.code)); };
    ad.OnAdClosed += [this] { events.push_back("closed"); };
  }
  void Watch(RewardedAd& ad) {
    // The cast selects the base overload. Without it the call would pick this same function again
    // and recurse without end.
    Watch(static_cast<FullScreenAd&>(ad));
    ad.OnUserEarnedReward += [this](const AdReward& r) {
      // Printed as an integer, the amount gives "reward coins 10"; std::to_string on a floating
      // value would append six decimals.
      events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
  }
  using Events = std::vector<std::string>;

  Application app;
  AdSettings::Primary settings;
  PrimaryAdNetwork* net;
  AdPresenter* presenter;
  PauseProbe* probe;
  Events events;
};

TEST_F(PrimaryAdNetworkTest, InterstitialWalksLoadedShownClosed) {
  InterstitialAd ad("unit-i");
  Watch(ad);
  ad.Load(AdRequest{});
  // One frame short of the latency: 0.5 s at 60 frames a second is 30 frames, so the load must
  // still be pending here.
  app.RunFrames(29);
  EXPECT_FALSE(ad.IsLoaded());
  app.RunFrames(1);
  EXPECT_TRUE(ad.IsLoaded());

  ad.Show();
  // Showing uses the ad up at once, not when it closes.
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_TRUE(presenter->showing());
  EXPECT_EQ(presenter->current().unitId, "unit-i");
  EXPECT_EQ(presenter->current().format, AdFormat::Interstitial);
  EXPECT_TRUE(app.paused());
  const float gameTime = Time::time;

  app.RunFrames(30);
  // Half of the 1 s show is gone after 30 frames. The tolerance takes up the rounding of the
  // summed frame steps.
  EXPECT_NEAR(presenter->secondsLeft(), 0.5f, 1e-3f);
  EXPECT_EQ(Time::time, gameTime);  // the game stands still under the ad
  app.RunFrames(29);
  EXPECT_TRUE(presenter->showing());
  app.RunFrames(1);  // the 60th frame ends the show
  EXPECT_FALSE(presenter->showing());
  EXPECT_FALSE(app.paused());
  EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
  // Exactly one pause and one resume, so subsystems don't see repeated notifications while the ad
  // stays up.
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ad.IsLoaded());
  app.Frame();
  EXPECT_GT(Time::time, gameTime);
}

TEST_F(PrimaryAdNetworkTest, RewardedShowEarnsOnlyWhenWatchedToTheEnd) {
  // frames is the number of frames until the presenter stops showing. A full show takes 60, one
  // not watched to the end stops at 30, and a close requested after frame 10 takes effect in frame
  // 11. That last row earns no reward although watchedToEnd is set.
  struct Case {
    bool watchedToEnd;
    bool pressClose;
    int frames;
    Events expected;
  };
  const Case cases[] = {
      {true, false, 60, {"loaded", "opening", "reward coins 10", "closed"}},
      {false, false, 30, {"loaded", "opening", "closed"}},
      {true, true, 11, {"loaded", "opening", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.watchedToEnd) + " " + std::to_string(c.pressClose));
    settings.watchedToEnd = c.watchedToEnd;
    net->SetSettings(settings);
    events.clear();
    RewardedAd ad("unit-r");
    Watch(ad);
    ad.Load(AdRequest{});
    app.RunFrames(30);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    int frames = 0;
    // The limit of 200 keeps a show that never ends from hanging the test; the frame count below
    // then fails instead.
    while (presenter->showing() && frames < 200) {
      app.Frame();
      ++frames;
      if (c.pressClose && frames == 10) presenter->RequestClose();
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(app.paused());
  }
}

TEST_F(PrimaryAdNetworkTest, ShowWithoutALoadedAdFails) {
  RewardedAd ad("unit-r");
  Watch(ad);
  ad.Show();  // never loaded
  app.Frame();
  ad.Load(AdRequest{});
  app.Frame();
  // This refusal leaves the running load alone. Two frames have passed by the time the 30 further
  // ones start, which takes the load beyond its 30-frame latency.
  ad.Show();  // still loading
  app.Frame();
  EXPECT_FALSE(presenter->showing());
  app.RunFrames(30);
  ad.Show();
  app.RunFrames(60);
  ad.Show();  // already shown once
  app.Frame();
  EXPECT_EQ(events, (Events{"failed to show 4", "failed to show 4", "loaded", "opening", "reward coins 10", "closed",
                            "failed to show 4"}));
}

TEST_F(PrimaryAdNetworkTest, SecondShowWhileOneIsShowingFails) {
  InterstitialAd first("a");
  InterstitialAd second("b");
  // Only the second ad is watched, so the events of the first stay out of the list.
  Watch(second);
  first.Load(AdRequest{});
  second.Load(AdRequest{});
  app.RunFrames(30);
  first.Show();
  second.Show();
  app.Frame();
  // Code 5 stands for a presenter that is already busy, while code 4 in the test above is for an
  // ad that isn't ready.
  EXPECT_EQ(events, (Events{"loaded", "failed to show 5"}));
  EXPECT_TRUE(second.IsLoaded());  // not used up
  app.RunFrames(60);
  second.Show();
  EXPECT_EQ(presenter->current().unitId, "b");
}

TEST_F(PrimaryAdNetworkTest, FillRateZeroNeverLoads) {
  settings.fillRate = 0.0f;
  net->SetSettings(settings);
  InterstitialAd ad("unit-i");
  Watch(ad);
  for (int i = 0; i < 5; ++i) {
    ad.Load(AdRequest{});
    // 40 frames exceed the 30-frame latency, so each request has failed before the next one
    // begins.
    app.RunFrames(40);
    EXPECT_FALSE(ad.IsLoaded());
  }
  // The parentheses matter: they build five copies of the same text.
  EXPECT_EQ(events, Events(5, "failed to load 3"));
}

TEST_F(PrimaryAdNetworkTest, PartialFillRateDrawsFromTheSeededGenerator) {
  settings.fillRate = 0.5f;
  // Without latency each request is decided by the single frame that follows it.
  settings.loadLatencySeconds = 0.0f;
  net->SetSettings(settings);
  auto run = [&] {
    // Reseeding before each run makes both runs draw the same numbers, so their patterns must
    // match.
    Random::InitState(77);
    std::string pattern;
    InterstitialAd ad("unit-i");
    for (int i = 0; i < 40; ++i) {
      ad.Load(AdRequest{});
      app.Frame();
      pattern += ad.IsLoaded() ? '1' : '0';
    }
    return pattern;
  };
  std::string a = run();
  EXPECT_EQ(a, run());
  // A pattern of only zeros or only ones would also repeat, so both outcomes have to occur.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

TEST_F(PrimaryAdNetworkTest, DestroyedAdRaisesNothing) {
  InterstitialAd ad("unit-i");
  Watch(ad);
  ad.Load(AdRequest{});
  app.RunFrames(10);
  ad.Destroy();
  // The load was destroyed at frame 10 of 30; these frames pass the point where it would have
  // finished.
  app.RunFrames(40);
  ad.Show();
  app.Frame();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad.IsLoaded());
}

// The game replaces its rewarded ad from inside the closed handler.
TEST_F(PrimaryAdNetworkTest, HandlerMayReplaceTheAdItIsCalledFor) {
  std::unique_ptr<RewardedAd> ad;
  int generation = 0;
  // A std::function is needed because the closed handler calls it by name again. That call
  // replaces the ad, so the old one is destroyed while its own handler is still running.
  std::function<void()> request = [&] {
    ad = std::make_unique<RewardedAd>("unit-r");
    ++generation;
    ad->OnAdClosed += [&] { request(); };
    ad->Load(AdRequest{});
  };
  request();
  app.RunFrames(30);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  app.RunFrames(60);
  EXPECT_EQ(generation, 2);
  // The closed ad must have left the network's count, with only its replacement remaining.
  EXPECT_EQ(net->adCount(), 1u);
  app.RunFrames(30);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(PrimaryAdNetworkTest, InitializeCallsBackOffTheMainThreadAndExecutorRunsNextFrame) {
  RequestConfiguration config;
  config.testDeviceIds = {"SIMULATOR"};
  net->SetRequestConfiguration(config);
  const std::thread::id main = std::this_thread::get_id();
  // Set last in the callback and read in the loop below, this atomic also makes the plain write to
  // callbackThread visible to the main thread.
  std::atomic<bool> called{false};
  std::thread::id callbackThread;
  std::vector<std::thread::id> actionThreads;
  net->Initialize([&](const InitializationStatus& status) {
    callbackThread = std::this_thread::get_id();
    EXPECT_FALSE(status.adapters.empty());
    net->ExecuteInUpdate([&] { actionThreads.push_back(std::this_thread::get_id()); });
    called = true;
  });
  for (int i = 0; i < 5000 && !called; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(called);
  EXPECT_NE(callbackThread, main);
  EXPECT_TRUE(net->initialized());
  // The queued action must not have run yet. Because it waits for the frame, actionThreads is only
  // touched on the main thread.
  EXPECT_TRUE(actionThreads.empty());
  app.Frame();
  ASSERT_EQ(actionThreads.size(), 1u);
  EXPECT_EQ(actionThreads[0], main);

  InterstitialAd ad("unit-i");
  ad.Load(AdRequest{});
  app.RunFrames(30);
  ad.Show();
  EXPECT_TRUE(presenter->current().testAd);
}

TEST(PrimaryAdNetworkLifetime, AdOutlivingItsNetworkFailsQuietly) {
  AdPresenter presenter;
  auto net = std::make_unique<PrimaryAdNetwork>(&presenter);
  InterstitialAd ad(*net, "unit-i");
  std::vector<std::string> events;
  ad.OnAdFailedToLoad += [&](const AdError&) { events.push_back("failed to load"); };
  // The network is destroyed with this load still pending, and a second load follows. Together
  // they may raise just one failure; the test doesn't say which of them it comes from.
  ad.Load(AdRequest{});
  net.reset();
  ad.Load(AdRequest{});
  presenter.Tick(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"failed to load"}));
}

}  // namespace
}  // namespace sl
