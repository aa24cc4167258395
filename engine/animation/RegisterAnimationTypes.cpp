#include "engine/animation/RegisterAnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BodyPart.h"
#include "engine/content/ContentFieldKinds.h"

namespace sl {

void RegisterAnimationTypes() {
  TypeRegistry::Instance().Register<Animator>();
  TypeRegistry::Instance().Register<BodyPart>();
  ContentFieldKinds::RegisterRef<Animator>();  // fields of other components may refer to it
}

}  // namespace sl
