#include "engine/animation/RegisterAnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BodyPart.h"

namespace sl {

void RegisterAnimationTypes() {
  TypeRegistry::Instance().Register<Animator>();
  TypeRegistry::Instance().Register<BodyPart>();
}

}  // namespace sl
