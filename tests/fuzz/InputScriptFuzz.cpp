// Fuzzes input script files (--input-script). Whatever the input: no crash, hang or leak; a bad
// script fails with a message naming the step and adds nothing, and a good one plays its first
// frames into the input state, where every axis and position stays a finite number.
//   make fuzz FUZZ_TARGETS=input_script FUZZ_SECONDS=60
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using sl::fuzz::Check;

namespace {

constexpr int kFramesPlayed = 4;

bool Finite(const sl::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const sl::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sl::Debug::SetQuiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  sl::InputScript script;
  std::string error;
  if (!script.LoadJson(text, error)) {
    Check(error.rfind("input script", 0) == 0);
    Check(script.stepCount() == 0);
    return 0;
  }
  // A run of its own, so that nothing one input holds down reaches the next.
  sl::Application app;
  script.Play();
  for (int i = 0; i < kFramesPlayed; ++i) {
    app.Frame();
    Check(Finite(sl::Input::mousePosition()) && Finite(sl::Input::mouseScrollDelta()));
    Check(std::isfinite(sl::Input::GetAxis("Mouse X")) && std::isfinite(sl::Input::GetAxis("Horizontal")));
    for (int t = 0; t < sl::Input::touchCount(); ++t) Check(Finite(sl::Input::GetTouch(t).position));
  }
  script.Stop();
  return 0;
}
