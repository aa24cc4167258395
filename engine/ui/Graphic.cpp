/*
 * Multiplies a graphic's own colour by its state's tint, then fades the alpha alone.
 */
#include "engine/ui/Graphic.h"

namespace sl {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor(const Color& tint, float alpha) const {
  Color c = color * tint;
  c.a *= alpha;
  return c;
}

}  // namespace sl
