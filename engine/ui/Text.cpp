/*
 * Turns a text and its style into what the layout and the painter need. Layout, InkRect and Paint
 * share PixelSize, the bold test and, where they align, drawAlignment, so the measured box and the
 * drawn text agree. A change to one of these inputs has to reach both the measuring and the
 * painting side.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sl {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Enum("alignment", &Text::alignment,
            {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}})
      .Enum("fontStyle", &Text::fontStyle, {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}})
      .Field("wrap", &Text::wrap)
      .Field("shadow", &Text::shadow)
      .Method("SetText", &Text::SetText);
}

TextAnchor Text::drawAlignment() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  // Without a RectTransform there is no mirroring to ask about, so the authored alignment stands.
  if (!rt || !rt->mirrored()) return alignment;
  switch (alignment) {
    case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
    case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
    case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
    // The centred anchors are their own mirror image.
    default: return alignment;
  }
}

TextBlock Text::Layout(const Rect& screen, float pixelsPerUnit) const {
  // TextLayout::Lay reads a width of 0 as no wrapping, so the floor of 1 pixel keeps a wrapped
  // text wrapping even when its rectangle has collapsed to nothing.
  return TextLayout::Lay(text, PixelSize(pixelsPerUnit), fontStyle == FontStyle::Bold,
                         wrap ? Mathf::Max(1.0f, screen.width) : 0.0f);
}

Rect Text::InkRect(const Rect& screen, float pixelsPerUnit) const {
  return TextLayout::Place(Layout(screen, pixelsPerUnit), screen, drawAlignment());
}

void Text::Paint(UiPainter& p, const Rect& screen, const Color& tint, float alpha, float pixelsPerUnit) {
  if (text.empty()) return;
  Color c = DrawColor(tint, alpha);
  // A fully faded text would leave no mark, so the painter is not asked to lay it out.
  if (c.a <= 0.0f) return;
  p.Text(text, screen, PixelSize(pixelsPerUnit), c, drawAlignment(), fontStyle == FontStyle::Bold, wrap, shadow);
}

}  // namespace sl
