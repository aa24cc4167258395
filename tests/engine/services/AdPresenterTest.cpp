#include "engine/services/AdPresenter.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"

namespace sl {
namespace {

// Headless, a show lasts its length in whole frames whatever the frame time.
TEST(AdPresenterTest, ShowLastsItsLengthInFrames) {
  struct Case {
    float frameTime;
    float seconds;
    int frames;
  };
  const Case cases[] = {{1.0f / 60.0f, 1.0f, 60}, {0.02f, 1.0f, 50}, {0.02f, 5.0f, 250},
                        {1.0f / 30.0f, 2.5f, 75}, {0.1f, 0.3f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameTime) + " " + std::to_string(c.seconds));
    AppConfig config;
    config.frameTime = c.frameTime;
    Application app(config);
    auto* presenter = app.GetOrCreateSubsystem<AdPresenter>();
    AdShowInfo info;
    info.seconds = c.seconds;
    int ended = 0;
    ASSERT_TRUE(presenter->Begin(info, -1.0f, [&](AdShowOutcome o) {
      EXPECT_EQ(o, AdShowOutcome::Completed);
      EXPECT_FALSE(app.paused());  // the game runs again before the handler hears of it
      ++ended;
    }));
    EXPECT_FALSE(presenter->Begin(info, -1.0f, nullptr));
    int frames = 0;
    while (presenter->showing() && frames < 1000) {
      app.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(ended, 1);
  }
}

TEST(AdPresenterTest, LeavesAPauseItDidNotMake) {
  Application app;
  auto* presenter = app.GetOrCreateSubsystem<AdPresenter>();
  app.SetPaused(true);  // the app is in the background already
  AdShowInfo info;
  info.seconds = 0.1f;
  presenter->Begin(info, -1.0f, nullptr);
  app.RunFrames(10);
  EXPECT_FALSE(presenter->showing());
  EXPECT_TRUE(app.paused());
}

}  // namespace
}  // namespace sl
