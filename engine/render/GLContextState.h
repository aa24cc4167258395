#pragma once
// Which OpenGL context GPU objects belong to: a generation that changes whenever the context
// closes, so buffers made for a closed context are never deleted or reused in a new one.

namespace sl {

class GLContextState {
 public:
  static void Opened();
  static void Closed();
  static bool alive();
  static unsigned generation();
};

}  // namespace sl
