/*
 * Runs the fallback ad network headlessly and compares the listener calls it makes with expected
 * sequences. Time passes only through Application frames, so load delays and show lengths are
 * counted in frames. After Initialize a placement loads, becomes ready, is shown through the
 * AdPresenter while the app is paused, and then has to load again. The Recorder turns each
 * callback into one string, so a single comparison covers both order and content.
 */
#include "engine/services/FallbackAdNetwork.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/services/AdPresenter.h"

namespace sl {
namespace {

using Events = std::vector<std::string>;

const char* ResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  // With no default label, compilers can warn when a ShowResult has no case; this line serves
  // values outside the enum.
  return "?";
}

class Recorder : public FallbackAdListener {
 public:
  Events events;
  void OnAdsReady(const std::string& id) override { events.push_back("ready " + id); }
  void OnAdsDidError(const std::string& message) override { events.push_back("error " + message); }
  void OnAdsDidStart(const std::string& id) override { events.push_back("start " + id); }
  void OnAdsDidFinish(const std::string& id, ShowResult r) override {
    events.push_back("finish " + id + " " + ResultName(r));
  }
};

// Gives each test its own app, with the listener registered before Initialize so that no event is
// missed. net and presenter point to subsystems that app owns. Members are destroyed in reverse
// order, listener before app, so the destructor takes the listener off while both still exist;
// otherwise the network would keep a dangling pointer during the app's teardown.
class FallbackAdNetworkTest : public ::testing::Test {
 protected:
  FallbackAdNetworkTest() {
    settings.loadLatencySeconds = 0.5f;  // 30 frames
    settings.showSeconds = 1.0f;         // 60 frames
    settings.retrySeconds = 1.0f;
    net = app.GetOrCreateSubsystem<FallbackAdNetwork>();
    net->SetSettings(settings);
    net->AddListener(&listener);
    presenter = app.GetOrCreateSubsystem<AdPresenter>();
  }
  ~FallbackAdNetworkTest() override { net->RemoveListener(&listener); }

  Application app;
  AdSettings::Fallback settings;
  FallbackAdNetwork* net;
  AdPresenter* presenter;
  Recorder listener;
};

TEST_F(FallbackAdNetworkTest, PlacementsBecomeReadyAfterInitialize) {
  EXPECT_FALSE(net->IsReady());
  net->Initialize("1486550", true);
  // The delay of 0.5 s is 30 frames at 60 per second: after 29 nothing may be ready, and one more
  // frame completes both placements.
  app.RunFrames(29);
  EXPECT_FALSE(net->IsReady("rewardedVideo"));
  app.RunFrames(1);
  EXPECT_TRUE(net->IsReady());
  EXPECT_TRUE(net->IsReady("rewardedVideo"));
  EXPECT_FALSE(net->IsReady("other"));
  EXPECT_EQ(listener.events, (Events{"ready rewardedVideo", "ready video"}));
}

TEST_F(FallbackAdNetworkTest, FinishTellsHowTheShowEnded) {
  struct Case {
    bool watchedToEnd;
    bool pressClose;
    const char* result;
  };
  // Closing overrides watchedToEnd: the third row would end as Finished, but the close request
  // after the sixth frame makes it Skipped.
  const Case cases[] = {{true, false, "Finished"}, {false, false, "Skipped"}, {true, true, "Skipped"}};
  net->Initialize("1486550", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    settings.watchedToEnd = c.watchedToEnd;
    net->SetSettings(settings);
    // The first pass waits for the load started by Initialize, the later ones for the reload after
    // the previous show.
    app.RunFrames(30);
    ASSERT_TRUE(net->IsReady("rewardedVideo"));
    listener.events.clear();
    net->Show("rewardedVideo");
    EXPECT_TRUE(app.paused());
    EXPECT_EQ(presenter->current().format, AdFormat::RewardedVideo);
    // A show takes 60 frames; the limit of 100 keeps one that never ends from hanging the test.
    for (int i = 0; i < 100 && presenter->showing(); ++i) {
      app.Frame();
      if (c.pressClose && i == 5) presenter->RequestClose();
    }
    EXPECT_FALSE(app.paused());
    EXPECT_EQ(listener.events, (Events{"start rewardedVideo", std::string("finish rewardedVideo ") + c.result}));
    // A shown placement loads again.
    EXPECT_FALSE(net->IsReady("rewardedVideo"));
  }
}

TEST_F(FallbackAdNetworkTest, ShowThatCannotStartFinishesFailed) {
  // Each refused Show adds two events, an error and then a Failed finish, so a caller waiting for
  // the finish is not left hanging. That gives indexes 0 and 1 here, 2 and 3 for the call before
  // loading, 4 and 5 for the unknown placement, 6 for the real start, and 7 and 8 for the show
  // refused while that one runs.
  net->Show();  // before Initialize
  net->Initialize("1486550", true);
  net->Show("rewardedVideo");  // not ready yet
  app.RunFrames(30);
  // Without the ready lines the pairs stay at fixed indexes. They are the last two events because
  // loading completed after both refusals.
  listener.events.erase(listener.events.end() - 2, listener.events.end());  // the two ready lines
  net->Show("nope");
  net->Show();
  net->Show("rewardedVideo");  // another show is on
  // One frame of a 60-frame show, so no finish for "video" is among the nine events.
  app.Frame();
  ASSERT_EQ(listener.events.size(), 9u);
  EXPECT_EQ(listener.events[1], "finish video Failed");
  EXPECT_EQ(listener.events[3], "finish rewardedVideo Failed");
  EXPECT_EQ(listener.events[5], "finish nope Failed");
  EXPECT_EQ(listener.events[6], "start video");
  EXPECT_EQ(listener.events[8], "finish rewardedVideo Failed");
  for (int i : {0, 2, 4, 7}) EXPECT_EQ(listener.events[i].rfind("error ", 0), 0u) << listener.events[i];
}

TEST_F(FallbackAdNetworkTest, FillRateZeroReportsErrorsAndNeverReady) {
  settings.fillRate = 0.0f;
  net->SetSettings(settings);
  net->Initialize("1486550", true);
  // Tries fall at frames 30, 90 and 150, since retrySeconds of 1 is 60 frames. Two placements
  // failing three times each give the 6 errors.
  app.RunFrames(30 + 60 + 60);  // the first try and two retries
  EXPECT_FALSE(net->IsReady());
  EXPECT_FALSE(net->IsReady("rewardedVideo"));
  EXPECT_EQ(listener.events.size(), 6u);
  for (const auto& e : listener.events) EXPECT_EQ(e.rfind("error No fill", 0), 0u) << e;
}

TEST_F(FallbackAdNetworkTest, EmptyGameIdIsAnError) {
  net->Initialize("", false);
  // Ten frames more than a load takes, so a load begun despite the empty id would add events and
  // break the count.
  app.RunFrames(40);
  EXPECT_FALSE(net->isInitialized());
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].rfind("error ", 0), 0u);
}

TEST_F(FallbackAdNetworkTest, ListenerRemovedDuringACallbackIsNotTold) {
  Recorder second;
  struct Remover : FallbackAdListener {
    FallbackAdNetwork* net;
    FallbackAdListener* victim;
    void OnAdsReady(const std::string&) override { net->RemoveListener(victim); }
  } remover;
  remover.net = net;
  remover.victim = &second;
  net->RemoveListener(&listener);
  // The order matters: remover is told first and takes second off while the same event is still
  // being delivered. The ready event of the other placement then removes it once more, which must
  // do no harm.
  net->AddListener(&remover);
  net->AddListener(&second);
  net->Initialize("1486550", true);
  app.RunFrames(30);
  EXPECT_TRUE(second.events.empty());
  // remover is a local and dies before the fixture's app, so it has to be taken off here.
  net->RemoveListener(&remover);
}

}  // namespace
}  // namespace sl
