// The Range scene in a window under Xvfb: from the hip the range and the rifle show; through
// the scope the mask darkens the corners around a bright zoomed view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/integration/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using sl::test::HaveXvfbRun;
using Shot = sl::test::Picture;

class RangeScreenshot : public ::testing::Test {
 protected:
  RangeScreenshot() : dir(fs::temp_directory_path() / ("scopeline-range-shot-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~RangeScreenshot() override { fs::remove_all(dir); }

  // Runs the Range in a window with an optional input timeline and loads the picture taken at 2 s.
  bool Take(const std::string& name, const std::string& script, Shot& shot) {
    fs::path png = dir / (name + ".png");
    std::string extra;
    if (!script.empty()) {
      fs::path s = dir / (name + ".json");
      std::ofstream(s) << script;
      extra = " --input-script '" + s.string() + "'";
    }
    std::string cmd = sl::test::XvfbRun() + "'" + std::string(SCOPELINE_EXE) +
                      "' --scene Range --width 640 --height 360 --screenshot '" + png.string() +
                      "' --at 2 --max-seconds 2.5 --data-dir '" + (dir / "data").string() + "'" + extra + " > '" +
                      (dir / (name + ".log")).string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(png)) return false;
    return shot.Load(png);
  }

  fs::path dir;
};

TEST_F(RangeScreenshot, FromTheHipAndThroughTheScope) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  Shot hip, scope;
  ASSERT_TRUE(Take("hip", "", hip)) << "see " << dir;
  ASSERT_TRUE(Take("scope", R"({"steps": [{"frame": 5, "button": "Fire2", "down": true}]})", scope)) << "see " << dir;

  EXPECT_GT(hip.Colours(), 200u) << "the frame is (nearly) one flat colour";
  double hipCorner = hip.Brightness(0.0, 0.0, 0.1, 0.1);
  double scopeCorner = scope.Brightness(0.0, 0.0, 0.1, 0.1);
  double scopeCentre = scope.Brightness(0.45, 0.45, 0.55, 0.55);
  EXPECT_GT(hipCorner, 80.0) << "open sky in the corner from the hip";
  EXPECT_LT(scopeCorner, 20.0) << "the scope's mask";
  EXPECT_GT(scopeCentre, 80.0) << "the zoomed range in the lens";
}

}  // namespace
