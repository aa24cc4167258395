/*
 * Keeps the surface size and dpi in file-level variables; sizes stay at least 1, so aspect() never
 * divides by zero.
 */
#include "engine/render/Screen.h"

namespace sl {

namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 0.0f;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int w, int h) {
  gWidth = w < 1 ? 1 : w;
  gHeight = h < 1 ? 1 : h;
}

float Screen::dpi() { return gDpi; }
void Screen::SetDpi(float d) { gDpi = d < 0.0f ? 0.0f : d; }

}  // namespace sl
