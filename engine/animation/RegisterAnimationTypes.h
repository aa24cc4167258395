#pragma once
// Registers the animation room's content-creatable types (Animator, BodyPart) by name.
namespace sl {

void RegisterAnimationTypes();

}  // namespace sl
