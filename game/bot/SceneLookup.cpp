/*
 * Answers repeated lookups by type name from one entry per name, and searches the scenes only when
 * the entry has lapsed and its wait is over.
 */
#include "game/bot/SceneLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

Component* SceneLookup::Get(const std::string& typeName) {
  Entry& e = entries_[typeName];
  if (Component* c = e.found.get())
    if (c->gameObject()->activeInHierarchy()) return c;
  if (Time::frameCount < e.nextLook) return nullptr;
  Component* c = NamedAccess::FindInScene(typeName);
  e.found = c;
  // With the default 30, a miss at frame 100 is searched for again at frame 130.
  e.nextLook = c ? 0 : Time::frameCount + retryFrames_;
  return c;
}

}  // namespace sl::game
