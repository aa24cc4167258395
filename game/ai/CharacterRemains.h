#pragma once
// What is left of a character when it dies: its body (shape, physics, pose and drawing) without
// the behaviours that steered it, and the ragdoll its bones become.

namespace sl {
class Component;
class GameObject;
}  // namespace sl

namespace sl::game {

class CharacterRemains {
 public:
  // Destroys every component on go that is not part of the body (transform, animator,
  // colliders, rigidbodies, joints, renderers, body parts, navigation agent), sparing `keep`.
  static void RemoveBehaviours(GameObject* go, const Component* keep);
  // Every rigidbody from go down becomes non-kinematic and still: the ragdoll takes over.
  static void FreeBodies(GameObject* go);
};

}  // namespace sl::game
