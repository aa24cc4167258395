/*
 * Checks PNG writing by decoding the written file again with stb_image, and checks what a failed
 * write or a headless render phase reports. The first two tests use only the static WritePng; the
 * last runs one Application frame and then calls the taker's render phase by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/ScreenshotTaker.h"

using namespace sl;

namespace {

std::filesystem::path TempPng(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("scopeline-") + name + ".png");
}

TEST(ScreenshotTest, PngKeepsTheTopRowFirst) {
  // 2 x 2: red and green on top, blue and white below.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto path = TempPng("rows");
  ASSERT_TRUE(ScreenshotTaker::WritePng(path.string(), 2, 2, rgba));
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes the decoded buffer 2 * 2 * 4 = 16 bytes whatever the file stores,
  // so it can be compared with rgba byte by byte.
  unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<uint8_t>(px, px + 16), rgba);
  stbi_image_free(px);
  std::filesystem::remove(path);
}

TEST(ScreenshotTest, BadInputFailsWithAReason) {
  std::string error;
  EXPECT_FALSE(ScreenshotTaker::WritePng(TempPng("empty").string(), 4, 4, {}, &error));
  EXPECT_EQ(error, "no pixels");
  // Four bytes are exactly one RGBA pixel, so only the path can make this write fail.
  std::vector<uint8_t> one(4, 128);
  EXPECT_FALSE(ScreenshotTaker::WritePng("/nonexistent-dir/shot.png", 1, 1, one, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(ScreenshotTest, HeadlessRenderPhaseReportsThatNothingIsDrawn) {
  Application app;
  LogCapture log;
  ScreenshotTaker shot(TempPng("headless").string(), 0.0f);
  app.Frame();
  shot.Render();  // the null backend has no pixels
  EXPECT_FALSE(shot.taken());
  EXPECT_TRUE(log.Contains("screenshot: nothing is drawn", LogType::Error));
  EXPECT_FALSE(std::filesystem::exists(shot.path()));
}

}  // namespace
