/*
 * Moves its object to the pose stored for the saved mission. The mission number is the direct
 * index into both lists, so mission 0 uses the first pose.
 */
#include "game/scenes/StartAnimation.h"

#include "engine/core/Transform.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void StartAnimation::Reflect(TypeBuilder<StartAnimation>& t) {
  t.Field("Get", &StartAnimation::Get);
  t.Field("level", &StartAnimation::level);
  t.Field("SAVE", &StartAnimation::SAVE);
  t.Field("Position", &StartAnimation::Position);
  t.Field("Rotation", &StartAnimation::Rotation);
  t.Method("ReloadSon", &StartAnimation::ReloadSon);
}

void StartAnimation::Start() { ReloadSon(); }

void StartAnimation::ReloadSon() {
  int m = GameManager::MissionCount();
  if (m < 0) return;
  auto i = static_cast<size_t>(m);
  // Each list is checked on its own: with three positions and two rotations, mission 2 moves the
  // object but leaves its rotation as it was.
  if (i < Position.size()) transform()->SetPosition(Position[i]);
  if (i < Rotation.size()) transform()->SetRotation(Rotation[i]);
}

}  // namespace sl::game
