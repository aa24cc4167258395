#include "engine/ui/RegisterUiTypes.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace sl {

void RegisterUiTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<RectTransform>();
  r.Register<Canvas>();
  r.Register<CanvasGroup>();
  r.Register<Text>();
  r.Register<Image>();
  r.Register<Button>();
  r.Register<Slider>();
  r.Register<Toggle>();
}

}  // namespace sl
