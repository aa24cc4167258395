#pragma once
// What the window tests share: whether xvfb-run is there, the command prefix that runs a program
// under it, and a loaded PNG with the few measures the tests check.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace sl::test {

inline bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs what follows under a virtual 1280x720 screen. Sanitizer builds: the windowed run leaks
// inside the system's D-Bus library (reached through SDL), which the leak checker cannot
// attribute once the GL driver unloads; the headless tests check the game's own leaks. The
// search for a free display starts at a number of this process's own, since two runs started at
// once from the same number can both take it.
inline std::string XvfbRun() {
  constexpr int kFirstDisplay = 100, kDisplaySpread = 4000;
  const int start = kFirstDisplay + static_cast<int>(getpid() % kDisplaySpread);
  return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(start) + " -s '-screen 0 1280x720x24' ";
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // RGBA, rows from the top

  // False when the file is missing or not an image.
  bool Load(const std::filesystem::path& png) {
    int n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!data) return false;
    px.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
  }
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  // Mean of a channel over a box (fractions of the image, top-left origin); channel 3 is the
  // mean of red, green and blue.
  double Mean(int channel, double x0, double y0, double x1, double y1) const {
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++n) {
        const unsigned char* p = at(x, y);
        sum += channel < 3 ? p[channel] : (p[0] + p[1] + p[2]) / 3.0;
      }
    return n ? sum / n : 0;
  }
  double Brightness(double x0, double y0, double x1, double y1) const { return Mean(3, x0, y0, x1, y1); }
  // Distinct colours on a grid of every `step`-th pixel.
  size_t Colours(int step = 3) const {
    std::set<uint32_t> c;
    for (int y = 0; y < h; y += step)
      for (int x = 0; x < w; x += step) {
        const unsigned char* p = at(x, y);
        c.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
      }
    return c.size();
  }
};

}  // namespace sl::test
