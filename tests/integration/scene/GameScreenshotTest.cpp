// The Game scene in a window under Xvfb: the opening view shows the town under the sky before
// the briefing opens, and the briefing then dims it behind a dark panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/integration/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using sl::test::HaveXvfbRun;
using Shot = sl::test::Picture;

class GameScreenshot : public ::testing::Test {
 protected:
  GameScreenshot() : dir(fs::temp_directory_path() / ("scopeline-game-shot-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~GameScreenshot() override { fs::remove_all(dir); }

  // Runs mission m of the Game scene in a window and loads the picture taken at `at` seconds.
  bool Take(const std::string& name, int m, float at, Shot& shot) {
    fs::path png = dir / (name + ".png");
    std::string cmd = sl::test::XvfbRun() + "'" + std::string(SCOPELINE_EXE) + "' --scene Game --mission " +
                      std::to_string(m) + " --width 640 --height 360 --screenshot '" + png.string() + "' --at " +
                      std::to_string(at) + " --max-seconds " + std::to_string(at + 0.3f) + " --data-dir '" +
                      (dir / name).string() + "' > '" + (dir / (name + ".log")).string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(png)) return false;
    return shot.Load(png);
  }

  fs::path dir;
};

TEST_F(GameScreenshot, TheOpeningViewShowsTheTownThenTheBriefingDimsIt) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  for (int m : {1, 4}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    Shot opening, briefing;
    ASSERT_TRUE(Take("opening" + std::to_string(m), m, 1.3f, opening)) << "see " << dir;
    ASSERT_TRUE(Take("briefing" + std::to_string(m), m, 2.5f, briefing)) << "see " << dir;
    EXPECT_GT(opening.Colours(), 200u) << "the frame is (nearly) one flat colour";
    EXPECT_GT(opening.Brightness(0.3, 0.0, 0.7, 0.15), 100.0) << "sky over the town";
    EXPECT_GT(opening.Brightness(0.0, 0.5, 1.0, 1.0), 80.0) << "the sunlit town below";
    EXPECT_LT(briefing.Brightness(0.35, 0.45, 0.65, 0.55), 60.0) << "the briefing's dark panel";
  }
}

}  // namespace
