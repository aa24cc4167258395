// Fuzzes animator controller files. Whatever the input: no crash, hang or leak; a failed load
// names the file, and a loaded controller drives an animator for a few frames.
//   make fuzz FUZZ_TARGETS=animator_controller FUZZ_SECONDS=60
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

using sl::fuzz::Check;

namespace {

struct Setup {
  sl::Application* app = nullptr;
  Setup() {
    sl::Debug::SetQuiet(true);
    app = new sl::Application();
    sl::RegisterAnimationTypes();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto controller = sl::AnimatorController::Parse(text, "animators/fuzz.json", &error);
  if (!controller) {
    Check(error.rfind("animators/fuzz.json", 0) == 0);
    return 0;
  }
  sl::GameObject* go = sl::GameObject::Create("animated");
  auto* animator = go->AddComponent<sl::Animator>();
  animator->SetController(controller);
  for (const auto& p : controller->parameters()) {
    animator->SetTrigger(p.name);
    animator->SetFloat(p.name, 1.0f);
  }
  for (int i = 0; i < 3; ++i) setup.app->Frame();
  sl::Object::Destroy(go);
  setup.app->Frame();
  return 0;
}
