// The player's frame cap in a window under Xvfb: over 10 s of real time the menu runs at the
// cap, within 5 %. The cap bounds the rate from above whatever the machine does. From below the
// check allows for a machine too busy to reach the cap, taking what the frames' own work
// (without the waits) would allow, and leaves out the slowest frame (the scene's load), which
// no schedule makes up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/PlayerSettings.h"
#include "tests/integration/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using namespace sl;

constexpr double kSeconds = 10.0;
constexpr double kTolerance = 0.05;

// The last line of the run's output, parsed as the summary.
nlohmann::json Summary(const fs::path& log) {
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty() && line.front() == '{') last = line;
  return nlohmann::json::parse(last, nullptr, false);
}

TEST(FrameCap, AWindowedRunHoldsThePlayersCap) {
  if (!test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = fs::temp_directory_path() / ("scopeline-frame-cap-" + std::to_string(::getpid()));
  for (int cap : {30, 60}) {
    SCOPED_TRACE(std::to_string(cap) + " frames per second");
    const fs::path data = dir / std::to_string(cap);
    fs::create_directories(data);
    Paths::SetDataDir(data.string());
    PlayerPrefs::Open();
    game::PlayerSettings::Set(game::Setting::FrameCap, static_cast<float>(cap));
    PlayerPrefs::Close();

    const fs::path log = data / "log.txt";
    std::string cmd = test::XvfbRun() + "'" + std::string(SCOPELINE_EXE) +
                      "' --scene Menu --width 640 --height 360 --summary --max-seconds " + std::to_string(kSeconds) +
                      " --data-dir '" + data.string() + "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    nlohmann::json summary = Summary(log);
    ASSERT_TRUE(summary.is_object()) << "no summary; see " << log;
    const double frames = summary["frames"].get<double>();
    const double wall = summary["wall_seconds"].get<double>();
    const double workMs = summary["mean_frame_ms"].get<double>();
    const double worstMs = summary["worst_frame_ms"].get<double>();
    ASSERT_GE(wall, kSeconds - 0.5);
    EXPECT_LE(frames / wall, cap * (1.0 + kTolerance)) << frames << " frames in " << wall << " s";
    const double reachable = std::min(static_cast<double>(cap), workMs > 0.0 ? 1000.0 / workMs : cap);
    EXPECT_GE(frames / (wall - worstMs / 1000.0), reachable * (1.0 - kTolerance))
        << frames << " frames in " << wall << " s, " << workMs << " ms of work a frame, the slowest " << worstMs;
  }
  fs::remove_all(dir);
}

}  // namespace
