#pragma once
// The base of drawn UI elements (images, texts): a colour, and whether it takes touches.
#include "engine/core/Component.h"
#include "engine/input/Rect.h"
#include "engine/math/Color.h"

namespace sl {

class UiPainter;

class Graphic : public Component {
  SL_OBJECT(Graphic, Component)

 public:
  Color color = Color::white;
  bool raycastTarget = true;  // takes touches (and blocks them from the game) inside its rectangle

  // Draws into its screen rectangle; tint is the colour of its selectable's state, alpha the
  // canvas groups' fade; `pixelsPerUnit` converts canvas units (font sizes) to pixels.
  virtual void Paint(UiPainter& p, const Rect& screen, const Color& tint, float alpha, float pixelsPerUnit) {
    (void)p, (void)screen, (void)tint, (void)alpha, (void)pixelsPerUnit;
  }
  // The colour it is drawn with.
  Color DrawColor(const Color& tint, float alpha) const;

};

}  // namespace sl
