// How pictures meet rectangles of another shape, and how texts are laid out in theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiPainter.h"

using namespace sl;

namespace {

// Records the pictures drawn; every picture is 1920 x 1080.
class PictureLog : public UiPainter {
 public:
  // One Texture call: the target rectangle and the corners of the part of the picture that was put
  // into it.
  struct Drawn {
    Rect r;
    Vector2 uv0, uv1;
  };
  std::vector<Drawn> drawn;
  void FillRect(const Rect&, const Color&, float) override {}
  void StrokeRect(const Rect&, const Color&, float, float) override {}
  void FillFan(const std::vector<Vector2>&, const Color&) override {}
  void Line(const Vector2&, const Vector2&, const Color&, float) override {}
  void FillCircle(const Vector2&, float, const Color&) override {}
  void Arc(const Vector2&, float, float, float, const Color&, float) override {}
  void FillSector(const Vector2&, float, float, float, const Color&) override {}
  void Vignette(const Rect&, const Color&, float) override {}
  bool Texture(const std::string&, const Rect& r, const Vector2& uv0, const Vector2& uv1, const Color&) override {
    drawn.push_back({r, uv0, uv1});
    return true;
  }
  // Gives the image the shape it needs for Cover and Fit. The fixed 16:9 answer is what the
  // expected numbers below rest on, and no picture file is read.
  bool TextureSize(const std::string&, Vector2& size) override {
    size = {1920, 1080};
    return true;
  }
  void Text(const std::string&, const Rect&, float, const Color&, TextAnchor, bool, bool, bool) override {}
  void PushClip(const Rect&) override {}
  void PopClip() override {}
};

// Cover keeps the rectangle and trims the texture coordinates; Fit keeps the coordinates and
// shrinks the rectangle. On a 1440 x 1080 screen, Cover shows (4/3) / (16/9) = 0.75 of the width,
// so u runs from 0.125 to 0.875, while Fit draws 1440 * 1080 / 1920 = 810 high with 135 free below
// and above.
TEST(UiPicture, CoverFillsTheRectangleAndFitShowsAllWithoutStretching) {
  struct Case {
    const char* name;
    AspectMode mode;
    Rect screen;
    Rect drawn;          // where the picture lands
    Vector2 uv0, uv1;    // the part of it shown
  };
  const std::vector<Case> cases = {
      // A 20:9 phone: the picture's top and bottom are cut.
      {"cover, wide screen", AspectMode::Cover, {0, 0, 2340, 1080}, {0, 0, 2340, 1080},
       {0, 0.5f - 0.5f * (1920.0f / 1080) / (2340.0f / 1080)}, {1, 0.5f + 0.5f * (1920.0f / 1080) / (2340.0f / 1080)}},
      // A 4:3 tablet: its sides are cut.
      {"cover, tall screen", AspectMode::Cover, {0, 0, 1440, 1080}, {0, 0, 1440, 1080}, {0.125f, 0}, {0.875f, 1}},
      {"cover, same shape", AspectMode::Cover, {100, 50, 1280, 720}, {100, 50, 1280, 720}, {0, 0}, {1, 1}},
      {"fit, wide", AspectMode::Fit, {0, 0, 2340, 1080}, {(2340 - 1920) / 2.0f, 0, 1920, 1080}, {0, 0}, {1, 1}},
      {"fit, tall", AspectMode::Fit, {0, 0, 1440, 1080}, {0, (1080 - 810) / 2.0f, 1440, 810}, {0, 0}, {1, 1}},
      {"stretch", AspectMode::Stretch, {0, 0, 1440, 1080}, {0, 0, 1440, 1080}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Painted directly, with no game object or canvas: the rectangle is handed in, so the result
    // depends on the fields set here alone.
    Image image;
    image.sprite = "textures/loading/mission1.png";
    image.aspect = c.mode;
    PictureLog log;
    image.Paint(log, c.screen, Color::white, 1.0f, 1.0f);
    // One picture, one draw call. It has to stop the test on failure because the next line reads
    // the first entry.
    ASSERT_EQ(log.drawn.size(), 1u);
    const PictureLog::Drawn& d = log.drawn[0];
    EXPECT_NEAR(d.r.x, c.drawn.x, 0.01f);
    EXPECT_NEAR(d.r.y, c.drawn.y, 0.01f);
    EXPECT_NEAR(d.r.width, c.drawn.width, 0.01f);
    EXPECT_NEAR(d.r.height, c.drawn.height, 0.01f);
    EXPECT_NEAR(d.uv0.x, c.uv0.x, 1e-4f);
    EXPECT_NEAR(d.uv0.y, c.uv0.y, 1e-4f);
    EXPECT_NEAR(d.uv1.x, c.uv1.x, 1e-4f);
    EXPECT_NEAR(d.uv1.y, c.uv1.y, 1e-4f);
    // Stretch is left out because it distorts on purpose: it puts the whole 16:9 picture into a
    // 4:3 rectangle.
    if (c.mode != AspectMode::Stretch) {
      // The texels shown keep the picture's shape on the screen.
      float shown = (d.uv1.x - d.uv0.x) * 1920.0f / ((d.uv1.y - d.uv0.y) * 1080.0f);
      EXPECT_NEAR(shown, d.r.width / d.r.height, 1e-3f);
    }
  }
}

TEST(UiPicture, AHorizontalFillCropsThePartOfTheCoveredPicture) {
  Image image;
  image.sprite = "textures/loading/mission1.png";
  image.aspect = AspectMode::Cover;
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  image.fillAmount = 0.5f;
  PictureLog log;
  // Cover is applied first and the fill after it. The visible u range 0.125 to 0.875 is halved to
  // 0.125 to 0.5, and the rectangle from 1440 to 720, so the picture does not shift or squeeze as
  // the amount changes.
  image.Paint(log, {0, 0, 1440, 1080}, Color::white, 1.0f, 1.0f);
  ASSERT_EQ(log.drawn.size(), 1u);
  EXPECT_NEAR(log.drawn[0].r.width, 720.0f, 0.01f);
  EXPECT_NEAR(log.drawn[0].uv0.x, 0.125f, 1e-4f);
  EXPECT_NEAR(log.drawn[0].uv1.x, 0.5f, 1e-4f) << "half of the part shown, not of the whole picture";
}

TEST(UiText, LinesWrapWithinTheWidthAndAlignInTheRectangle) {
  const std::string hint = "Every kill has to come before the time runs out.";
  const float px = 30.0f;
  // A width of 0 turns wrapping off. The measured width of this single line then sets the limits
  // for the wrapped layouts below.
  TextBlock one = TextLayout::Lay(hint, px, false, 0.0f);
  ASSERT_EQ(one.lines.size(), 1u) << "no wrap: one line";
  const float full = one.width;
  // Makes sure the hint is long enough for the shares below to be sensible limits: more than 300
  // pixels, so the narrower one stays above 105.
  ASSERT_GT(full, px * 10.0f);

  // Both limits are shares of the measured width instead of fixed pixels, so the test holds for
  // whatever glyph widths the layout uses.
  for (float width : {full * 0.6f, full * 0.35f}) {
    SCOPED_TRACE(width);
    TextBlock b = TextLayout::Lay(hint, px, false, width);
    EXPECT_GT(b.lines.size(), 1u);
    for (const TextLine& l : b.lines) {
      EXPECT_LE(l.width, width + 0.5f);
      // The end index is one past the last character of a line, so this looks at the last one
      // kept.
      EXPECT_NE(hint[l.end - 1], ' ') << "trailing spaces are not part of a line";
    }
    // Each line is as high as the text size, with no extra spacing: three lines of 30 are 90
    // pixels.
    EXPECT_NEAR(b.height(), px * static_cast<float>(b.lines.size()), 1e-3f);
  }
  // A word longer than the width is broken between letters.
  TextBlock narrow = TextLayout::Lay("HEADSHOT", px, true, px);
  EXPECT_GT(narrow.lines.size(), 1u);
  // Line breaks of the text are kept, empty lines too.
  EXPECT_EQ(TextLayout::Lay("A\n\nB", px, false, 0.0f).lines.size(), 3u);

  struct Case {
    TextAnchor anchor;
    float x, y;  // expected box corner (bottom left)
  };
  // Its right edge is at 100 + 400 = 500 and its top at 200 + 300 = 500, the numbers used in the
  // cases.
  const Rect r{100, 200, 400, 300};
  // One line at size 40, so the box is 40 high: it starts at 500 - 40 = 460 for the upper anchor
  // and at 200 + 130 = 330 for the middle one.
  TextBlock b = TextLayout::Lay("MENU", 40.0f, true, 0.0f);
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 100, 500 - 40},
      {TextAnchor::MiddleCenter, 100 + (400 - b.width) / 2, 200 + (300 - 40) / 2.0f},
      {TextAnchor::LowerRight, 500 - b.width, 200},
  };
  for (const Case& c : cases) {
    Rect box = TextLayout::Place(b, r, c.anchor);
    EXPECT_NEAR(box.x, c.x, 1e-3f);
    EXPECT_NEAR(box.y, c.y, 1e-3f);
    EXPECT_NEAR(box.width, b.width, 1e-3f);
  }
}

}  // namespace
