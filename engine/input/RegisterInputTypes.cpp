/*
 * Registers the three concrete on-screen controls as object types, and their common base
 * TouchControl only as a type that can be referred to.
 */
#include "engine/input/RegisterInputTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchDragArea.h"
#include "engine/input/TouchStick.h"

namespace sl {

void RegisterInputTypes() {
  ContentFieldKinds::RegisterObjectType<TouchButton>();
  ContentFieldKinds::RegisterObjectType<TouchStick>();
  ContentFieldKinds::RegisterObjectType<TouchDragArea>();
  ContentFieldKinds::RegisterRef<TouchControl>();
}

}  // namespace sl
