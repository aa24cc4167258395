/*
 * Sends a stored call through SendMessage, reading both the target and any object argument at the
 * moment of the call.
 */
#include "engine/content/MethodBinding.h"

namespace sl {

MethodArg MethodBinding::Argument() const {
  if (hasObjectArgument) return MethodArg(objectArgument.get());
  return argument;
}

void MethodBinding::Invoke() const {
  GameObject* go = target.get();
  if (!go || method.empty()) return;
  go->SendMessage(method, Argument(), SendMessageOptions::RequireReceiver);
}

}  // namespace sl
