/*
 * Breaks a text into measured lines and aligns the resulting block, or a single line, in a
 * rectangle. Lay comes first and stores byte offsets into the text, so a block is useful only with
 * the same, unchanged string. Place and LineX then need just the block's sizes.
 */
#include "engine/ui/TextLayout.h"

#include <imgui.h>

#include <cfloat>

#include "engine/ui/UiFonts.h"

namespace sl {

namespace {

// Length of a UTF-8 sequence from its first byte.
int Utf8Length(unsigned char b) {
  // The leading bits give the length: 0xC5 starts a two-byte letter, as 0xC5 >> 5 is 0x6. A stray
  // continuation byte counts as 1, so malformed text still moves forward.
  if (b < 0x80) return 1;
  if ((b >> 5) == 0x6) return 2;
  if ((b >> 4) == 0xE) return 3;
  if ((b >> 3) == 0x1E) return 4;
  return 1;
}

// Column and Row rely on TextAnchor being declared row by row, three to a row: MiddleRight is 5,
// so column 2 and row 1. Reordering the enum breaks both.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

TextBlock TextLayout::Lay(const std::string& text, float pixelSize, bool bold, float wrapWidth) {
  TextBlock block;
  block.lineHeight = pixelSize;
  ImFont* font = UiFonts::Pick(pixelSize, bold);
  if (!font || text.empty() || pixelSize <= 0.0f) return block;
  const float fontScale = pixelSize / font->FontSize;
  const char* base = text.data();
  const char* end = base + text.size();
  auto add = [&](const char* b, const char* e) {
    while (e > b && e[-1] == ' ') --e;
    TextLine line{static_cast<size_t>(b - base), static_cast<size_t>(e - base), 0.0f};
    if (e > b) line.width = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, b, e).x;
    block.width = line.width > block.width ? line.width : block.width;
    block.lines.push_back(line);
  };
  const char* s = base;
  // The end itself is included so that a closing '\n' yields a last empty line: "a\n" has two
  // lines.
  while (s <= end) {
    const char* nl = s;
    while (nl < end && *nl != '\n') ++nl;
    const char* p = s;
    if (p == nl) add(p, p);
    while (p < nl) {
      const char* brk = nl;
      if (wrapWidth > 0.0f) {
        brk = font->CalcWordWrapPositionA(fontScale, p, nl, wrapWidth);
        // When not even one letter fits, the break comes back at p. Taking one whole character
        // keeps the loop moving and never splits a well-formed UTF-8 sequence; the next line stops
        // a truncated one from running past the paragraph.
        if (brk <= p) brk = p + Utf8Length(static_cast<unsigned char>(*p));
        if (brk > nl) brk = nl;
      }
      add(p, brk);
      p = brk;
      while (p < nl && *p == ' ') ++p;
    }
    if (nl >= end) break;
    s = nl + 1;
  }
  return block;
}

Rect TextLayout::Place(const TextBlock& block, const Rect& r, TextAnchor anchor) {
  // With y up, a block 40 high in a rectangle from 0 to 100 starts at 60 for upper, 30 for middle
  // and 0 for lower.
  const float h = block.height();
  float y;  // bottom of the block, y up
  switch (Row(anchor)) {
    case 0: y = r.yMax() - h; break;
    case 1: y = r.y + (r.height - h) * 0.5f; break;
    default: y = r.y; break;
  }
  float x;
  switch (Column(anchor)) {
    case 0: x = r.x; break;
    case 1: x = r.x + (r.width - block.width) * 0.5f; break;
    default: x = r.xMax() - block.width; break;
  }
  return {x, y, block.width, h};
}

float TextLayout::LineX(const TextBlock& block, size_t i, const Rect& r, TextAnchor anchor) {
  // An index past the last line counts as width 0, which gives the anchor point itself.
  const float w = i < block.lines.size() ? block.lines[i].width : 0.0f;
  switch (Column(anchor)) {
    case 0: return r.x;
    case 1: return r.x + (r.width - w) * 0.5f;
    default: return r.xMax() - w;
  }
}

}  // namespace sl
