/*
 * Runs one call bound in content: it picks the argument, then either switches the target on or off
 * or sends it the named message.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Debug.h"

namespace sl {

void PersistentCall::Invoke(const MethodArg& value) const {
  GameObject* go = target.get();
  if (!go || method.empty()) return;
  MethodArg arg = passValue ? value : argument;
  // passValue outranks both stored arguments, and objectArgument outranks argument.
  if (hasObjectArgument && !passValue) arg = objectArgument.get();
  if (method == "SetActive") {
    if (const bool* b = std::get_if<bool>(&arg)) {
      go->SetActive(*b);
      return;
    }
    Debug::LogError("SetActive on \"" + go->name() + "\" needs a true or false argument");
    return;
  }
  go->SendMessage(method, arg, SendMessageOptions::RequireReceiver);
}

}  // namespace sl
