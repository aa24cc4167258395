#include "engine/input/RegisterInputTypes.h"

#include "engine/core/Reflection.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchDragArea.h"
#include "engine/input/TouchStick.h"

namespace sl {

void RegisterInputTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<TouchButton>();
  r.Register<TouchStick>();
  r.Register<TouchDragArea>();
}

}  // namespace sl
