#pragma once
// Small look-ups the mission flow shares: components of other rooms by reflected name anywhere
// in a character's hierarchy, a character's animator, playing a HUD animation from its start,
// and filling another room's reference slot with a component.
#include <string>

namespace sl {
class Animator;
class Component;
class GameObject;
}  // namespace sl

namespace sl::game {

class MissionLinks {
 public:
  // The first component on go whose reflected type, or one of its bases, has that name; nullptr
  // when there is none. Types need not be registered for content.
  static Component* FindOn(const GameObject* go, const std::string& typeName);
  // The same on go or below it (inactive objects included).
  static Component* FindInHierarchy(const GameObject* go, const std::string& typeName);
  // The animator on go, else the first one below it.
  static Animator* AnimatorOf(const GameObject* go);
  // Restarts the default state of the animator's first layer; nothing when absent.
  static void Play(Animator* anim);
  // Points the reference field `name` of c at target. Works for fields holding a Component,
  // Object, GameObject or Transform reference, and for a reference of any other type that
  // already points at something (it is re-pointed when target is of that type). False otherwise.
  static bool SetRef(Component* c, const std::string& name, Component* target);
};

}  // namespace sl::game
