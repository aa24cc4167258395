#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  // Mean of a channel over a box of rows and columns (fractions of the image, top-left origin).
  double Mean(int channel, double x0, double y0, double x1, double y1) const {
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++n) sum += at(x, y)[channel];
    return n ? sum / n : 0;
  }
};

TEST(DemoScreenshotTest, TheDemoRendersUnderXvfb) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = fs::temp_directory_path() / ("scopeline-demo-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path png = dir / "demo.png";
  // Sanitizer builds: the windowed run leaks inside the system's D-Bus library (reached through
  // SDL), which the leak checker cannot attribute once the GL driver unloads; the headless
  // tests check the game's own leaks.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(SCOPELINE_EXE) +
                    "' --scene Demo --width 640 --height 360 --screenshot '" + png.string() +
                    "' --at 1 --max-seconds 1.5 --data-dir '" + dir.string() + "' > '" + (dir / "log.txt").string() +
                    "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(fs::exists(png)) << "no screenshot; see " << (dir / "log.txt");

  Image img;
  int n = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &img.w, &img.h, &n, 4);
  ASSERT_NE(data, nullptr);
  img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
  stbi_image_free(data);
  EXPECT_EQ(img.w, 640);
  EXPECT_EQ(img.h, 360);

  std::set<uint32_t> colours;
  for (int y = 0; y < img.h; y += 3)
    for (int x = 0; x < img.w; x += 3) {
      const unsigned char* p = img.at(x, y);
      colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 200u) << "the frame is (nearly) one flat colour";

  // The right way up: blue sky above the middle of the street, warm sand at the bottom left.
  const int R = 0, B = 2;
  EXPECT_GT(img.Mean(B, 0.35, 0.0, 0.65, 0.08), img.Mean(R, 0.35, 0.0, 0.65, 0.08));
  EXPECT_GT(img.Mean(R, 0.0, 0.9, 0.3, 1.0), img.Mean(B, 0.0, 0.9, 0.3, 1.0) + 20);
  fs::remove_all(dir);
}

}  // namespace
