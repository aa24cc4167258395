/*
 * Runs the physics, navigation, animation, render, input, UI and audio registrations in one call,
 * so a caller needing the engine's types does not have to list the modules.
 */
#include "app/Registration.h"

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/navigation/RegisterNavigationTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace sl {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterInputTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
}

}  // namespace sl
