#pragma once
// The UI's fonts: DejaVu Sans, normal and bold, at a few sizes in one font atlas that lives for
// the whole run. The window's ImGui context draws from it, and text is measured with it
// headless too (layout checks need no window). Text is drawn from the nearest size at or above
// its pixel size, scaled down.
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace sl {

class UiFonts {
 public:
  // The shared atlas, built on first use (without a window: its pixels go to the GPU when a
  // window's ImGui context starts).
  static ImFontAtlas* Atlas();
  // The font a text of `pixelSize` is drawn from; nullptr when there is no font at all.
  static ImFont* Pick(float pixelSize, bool bold);
  // Sizes the atlas holds [Units: pixels].
  static const std::vector<float>& Sizes();
};

}  // namespace sl
