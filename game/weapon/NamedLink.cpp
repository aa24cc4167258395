/*
 * Answers from the cached reference while it holds, and otherwise searches the active objects.
 */
#include "game/weapon/NamedLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

Component* NamedLink::get() {
  if (Component* c = found_.get()) return c;
  if (Time::unscaledTime < nextLook_) return nullptr;
  found_ = NamedAccess::FindInScene(typeName_);
  // Only a miss starts the wait, so a component lost after being found is searched for at the next
  // call.
  if (!found_) nextLook_ = Time::unscaledTime + retry_;
  return found_.get();
}

void NamedLink::Reset() {
  found_.reset();
  nextLook_ = -1.0f;
}

}  // namespace sl::game
