#pragma once
// The mission room's small animator helpers: a character's animator wherever it sits in the
// character's hierarchy, and a HUD animation played again from its start.
namespace sl {
class Animator;
class GameObject;
}  // namespace sl

namespace sl::game {

class Animators {
 public:
  // The animator on go, else the first one below it (inactive objects included), or nullptr.
  static Animator* Of(const GameObject* go);
  // Restarts the default state of the animator's first layer; nothing when absent.
  static void PlayFromStart(Animator* anim);
};

}  // namespace sl::game
