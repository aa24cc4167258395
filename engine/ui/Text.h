#pragma once
// A text in the DejaVu font, aligned in its rectangle, wrapped to its width unless set to
// overflow. The size is in canvas units, so it keeps its share of the screen height.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiPainter.h"

namespace sl {

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  SL_OBJECT(Text, Graphic)

 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 36.0f;   // canvas units (1080 high), >= 1
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true;         // wrap to the rectangle's width, else overflow
  bool shadow = true;       // a soft dark drop shadow, for light text over the bright town

  void SetText(const std::string& t) { text = t; }
  // The alignment it is drawn with: left and right trade places when its element follows the
  // hand in the left-handed layout, so a label beside the controls stays beside them.
  TextAnchor drawAlignment() const;
  // Its size on the screen [Units: pixels].
  float PixelSize(float pixelsPerUnit) const { return Mathf::Max(1.0f, fontSize) * pixelsPerUnit; }
  // The lines as they are drawn in `screen` (pixels), and the box they fill there, which may
  // spill out of the rectangle when the text does not fit.
  TextBlock Layout(const Rect& screen, float pixelsPerUnit) const;
  Rect InkRect(const Rect& screen, float pixelsPerUnit) const;
  void Paint(UiPainter& p, const Rect& screen, const Color& tint, float alpha, float pixelsPerUnit) override;
};

}  // namespace sl
