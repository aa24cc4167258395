#pragma once
// The size of the drawing surface in pixels: the window's when there is one, else a virtual
// screen (1280 x 720 unless set) so camera math works the same in headless runs.

namespace sl {

class Screen {
 public:
  static int width();   // pixels, >= 1
  static int height();  // pixels, >= 1
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Sets the virtual size (the window sets it on open and resize); values below 1 become 1.
  static void SetSize(int w, int h);
  // Dots per inch of the display; 0 when unknown.
  static float dpi();
  static void SetDpi(float d);
};

}  // namespace sl
