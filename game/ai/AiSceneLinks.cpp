#include "game/ai/AiSceneLinks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

Component* AiSceneLinks::InGame() { return NamedAccess::FindInScene("InGame"); }

bool AiSceneLinks::AlarmEnemy() {
  bool* alarm = NamedAccess::Field<bool>(InGame(), "AlarmEnemy");
  return alarm && *alarm;
}

void AiSceneLinks::FinisCount() { NamedAccess::Call(InGame(), "FinisCount"); }

void AiSceneLinks::OnlyShoot() { NamedAccess::Call(InGame(), "OnlyShoot"); }

void AiSceneLinks::KillEnemeySound(bool headShoot) { NamedAccess::Call(InGame(), "KillEnemeySound", headShoot); }

void AiSceneLinks::NewEnemyAlarm() { NamedAccess::Call(InGame(), "NewEnemyAlarm"); }

void AiSceneLinks::RemoveRealTimeEnemy(Transform* soldier) {
  auto* list = NamedAccess::Field<std::vector<ObjectRef<Transform>>>(InGame(), "AllSpawnEnemyRealTime");
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const ObjectRef<Transform>& t) { return t.get() == soldier; });
  if (it != list->end()) list->erase(it);
}

void AiSceneLinks::AddToCounter(const std::string& counter) {
  if (int* n = NamedAccess::Field<int>(NamedAccess::FindInScene("GameManager_Korvid"), counter)) ++*n;
}

void AiSceneLinks::LowerBarrelCount() {
  if (int* n = NamedAccess::Field<int>(NamedAccess::FindInScene("LevelController_Korvid"), "BarelDynamic"))
    *n = std::max(0, *n - 1);
}

Camera* AiSceneLinks::PlayerCamera() {
  GameObject* player = NamedAccess::ObjectOf(NamedAccess::FindInScene("LevelController_Korvid"), "Player");
  if (Camera* c = NamedAccess::RefOf<Camera>(NamedAccess::Find(player, "PlayerCheck"), "cameraMain")) return c;
  return Camera::main();
}

float AiSceneLinks::GunShotErrorRate() { return PlayerPrefs::GetFloat("GunShotErrorRate_firebase", 0.0f); }

}  // namespace sl::game
