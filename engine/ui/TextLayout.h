#pragma once
// How a text sits in its rectangle: its lines (wrapped to the width when asked), each line's
// width, and the box the lines fill once aligned. The painter draws from this layout and the
// layout checks measure with it, so what is checked is what is drawn.
#include <string>
#include <vector>

#include "engine/input/Rect.h"
#include "engine/ui/UiPainter.h"

namespace sl {

struct TextLine {
  size_t begin = 0, end = 0;  // bytes of the text, trailing spaces left out
  float width = 0.0f;         // [Units: pixels]
};

struct TextBlock {
  std::vector<TextLine> lines;
  float lineHeight = 0.0f;  // [Units: pixels]
  float width = 0.0f;       // widest line
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

class TextLayout {
 public:
  // Lines of `text` at `pixelSize`, broken at '\n' and, when wrapWidth > 0, at word ends that
  // keep each line within it (a word longer than the width gets a line of its own, broken
  // between letters).
  static TextBlock Lay(const std::string& text, float pixelSize, bool bold, float wrapWidth);
  // The box the block fills inside r, aligned by the anchor (it may be larger than r).
  static Rect Place(const TextBlock& block, const Rect& r, TextAnchor anchor);
  // Where line i starts on the x axis inside r.
  static float LineX(const TextBlock& block, size_t i, const Rect& r, TextAnchor anchor);
};

}  // namespace sl
