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

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  // Mean brightness over a box (fractions of the image, top-left origin).
  double Brightness(double x0, double y0, double x1, double y1) const {
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++n) {
        const unsigned char* p = at(x, y);
        sum += (p[0] + p[1] + p[2]) / 3.0;
      }
    return n ? sum / n : 0;
  }
  size_t Colours() const {
    std::set<uint32_t> c;
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3) {
        const unsigned char* p = at(x, y);
        c.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
      }
    return c.size();
  }
};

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
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(SCOPELINE_EXE) +
                      "' --scene Range --width 640 --height 360 --screenshot '" + png.string() +
                      "' --at 2 --max-seconds 2.5 --data-dir '" + (dir / "data").string() + "'" + extra + " > '" +
                      (dir / (name + ".log")).string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(png)) return false;
    int n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &shot.w, &shot.h, &n, 4);
    if (!data) return false;
    shot.px.assign(data, data + static_cast<size_t>(shot.w) * shot.h * 4);
    stbi_image_free(data);
    return true;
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
