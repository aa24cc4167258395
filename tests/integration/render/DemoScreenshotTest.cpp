/*
 * Runs the built executable on its Demo scene in a virtual display, has it write a 640x360
 * screenshot, then checks the picture's size, variety of colours and orientation. The child's
 * output goes to a log beside the picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/integration/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using sl::test::HaveXvfbRun;

TEST(DemoScreenshotTest, TheDemoRendersUnderXvfb) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  // The process id keeps parallel runs out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("scopeline-demo-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path png = dir / "demo.png";
  std::string cmd = sl::test::XvfbRun() + "'" + std::string(SCOPELINE_EXE) +
                    "' --scene Demo --width 640 --height 360 --screenshot '" + png.string() +
                    "' --at 1 --max-seconds 1.5 --data-dir '" + dir.string() + "' > '" + (dir / "log.txt").string() +
                    "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(fs::exists(png)) << "no screenshot; see " << (dir / "log.txt");

  sl::test::Picture img;
  ASSERT_TRUE(img.Load(png));
  EXPECT_EQ(img.w, 640);
  EXPECT_EQ(img.h, 360);

  EXPECT_GT(img.Colours(), 200u) << "the frame is (nearly) one flat colour";

  // The right way up: blue sky above the middle of the street, warm sand at the bottom left.
  const int R = 0, B = 2;
  EXPECT_GT(img.Mean(B, 0.35, 0.0, 0.65, 0.08), img.Mean(R, 0.35, 0.0, 0.65, 0.08));
  EXPECT_GT(img.Mean(R, 0.0, 0.9, 0.3, 1.0), img.Mean(B, 0.0, 0.9, 0.3, 1.0) + 20);
  // Reached only when no ASSERT has failed, so the log named in the messages above outlives a
  // failed run.
  fs::remove_all(dir);
}

}  // namespace
