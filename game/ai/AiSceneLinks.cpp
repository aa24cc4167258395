/*
 * Reaches the mission's objects by class name and their members by string, so the characters' code
 * needs none of those classes' headers. Most functions fetch the director through InGame() or the
 * level controller through LevelController() and hand it to NamedAccess along with a member name.
 * The strings and the template types must match the reflected members: a rename on the other side
 * still compiles here but cuts the link.
 */
#include "game/ai/AiSceneLinks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

Component* AiSceneLinks::InGame() { return NamedAccess::FindInScene("InGame"); }

bool AiSceneLinks::AlarmEnemy() {
  // Field yields a pointer to the director's own value, or null when it can't be reached, which
  // counts as no alarm.
  bool* alarm = NamedAccess::Field<bool>(InGame(), "AlarmEnemy");
  return alarm && *alarm;
}

void AiSceneLinks::FinisCount() { NamedAccess::Call(InGame(), "FinisCount"); }

void AiSceneLinks::OnlyShoot() { NamedAccess::Call(InGame(), "OnlyShoot"); }

void AiSceneLinks::KillEnemeySound(bool headShoot) { NamedAccess::Call(InGame(), "KillEnemeySound", headShoot); }

void AiSceneLinks::NewEnemyAlarm() { NamedAccess::Call(InGame(), "NewEnemyAlarm"); }

void AiSceneLinks::RemoveRealTimeEnemy(Transform* soldier) {
  // This is the director's own list, edited in place. Erasing shifts the later entries and
  // invalidates iterators, so a caller must not be looping over it. A soldier that isn't listed
  // changes nothing.
  auto* list = NamedAccess::Field<std::vector<ObjectRef<Transform>>>(InGame(), "AllSpawnEnemyRealTime");
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const ObjectRef<Transform>& t) { return t.get() == soldier; });
  if (it != list->end()) list->erase(it);
}

void AiSceneLinks::AddToCounter(const std::string& counter) {
  if (int* n = NamedAccess::Field<int>(NamedAccess::FindInScene("GameManager_Korvid"), counter)) ++*n;
}

Camera* AiSceneLinks::PlayerCamera() {
  // No step checks the one before it: a missing controller, player or PlayerCheck simply ends in
  // the fallback to the main camera.
  GameObject* player = NamedAccess::ObjectOf(NamedAccess::FindInScene("LevelController_Korvid"), "Player");
  if (Camera* c = NamedAccess::RefOf<Camera>(NamedAccess::Find(player, "PlayerCheck"), "cameraMain")) return c;
  return Camera::main();
}

// With nothing saved the rate is 0, so shots have no spread.
float AiSceneLinks::GunShotErrorRate() { return PlayerPrefs::GetFloat("GunShotErrorRate_firebase", 0.0f); }

Component* AiSceneLinks::LevelController() {
  // Read every frame by bleeding civilians: remembered while it lives.
  static ObjectRef<Component> found;
  // Searches again once the remembered controller is gone or its object is inactive, as after a
  // scene change. A failed search stores null, so the next call tries again.
  Component* c = found.get();
  if (!c || !c->gameObject()->activeInHierarchy()) found = c = NamedAccess::FindInScene("LevelController_Korvid");
  return c;
}

Transform* AiSceneLinks::Player() {
  GameObject* player = NamedAccess::ObjectOf(LevelController(), "Player");
  return player ? player->transform() : nullptr;
}

bool AiSceneLinks::RunningTimer(float* remaining) {
  Component* lc = LevelController();
  bool* used = NamedAccess::Field<bool>(lc, "TimerBool");
  bool* running = NamedAccess::Field<bool>(lc, "timerIsRunning");
  float* left = NamedAccess::Field<float>(lc, "timeRemaining");
  // All three fields must be found and both flags set. On false the caller's value stays
  // untouched, and remaining may be null if only the answer matters.
  if (!used || !running || !left || !*used || !*running) return false;
  if (remaining) *remaining = *left;
  return true;
}

void AiSceneLinks::FailMission(const std::string& title, const std::string& reason) {
  Component* lc = LevelController();
  // The texts are set before the call, so the panel has them when it opens; a missing text doesn't
  // stop the mission from failing.
  if (Text* t = NamedAccess::RefOf<Text>(lc, "DeadMainText")) t->SetText(title);
  if (Text* t = NamedAccess::RefOf<Text>(lc, "DeadAciqlamaText")) t->SetText(reason);
  NamedAccess::Call(lc, "MissionFailed");
}

bool AiSceneLinks::MissionWon() {
  // A count of 0 alone is no win, since a director with no listed enemies can have that too. Count
  // 0 with five entries in AllSpawnEnemy is won; count 0 with an empty list is not.
  Component* director = InGame();
  return director && NamedAccess::GetInt(director, "AllSpawnEnemyCount") <= 0 &&
         !NamedAccess::ObjectsOf(director, "AllSpawnEnemy").empty();
}

void AiSceneLinks::QorxmaqStart() { NamedAccess::Call(InGame(), "QorxmaqStart"); }

void AiSceneLinks::UfoAlert() { NamedAccess::Call(InGame(), "UfoAlert"); }

void AiSceneLinks::EnemyAlarm() { NamedAccess::Call(InGame(), "EnemyAlarm"); }

Camera* AiSceneLinks::LevelCamera() { return NamedAccess::RefOf<Camera>(InGame(), "LevelCamera"); }

void AiSceneLinks::ShowOverlay() {
  if (Image* overlay = NamedAccess::RefOf<Image>(InGame(), "Overlay")) overlay->SetEnabled(true);
}

void AiSceneLinks::HideDeadFalse() {
  for (GameObject* go : NamedAccess::ObjectsOf(InGame(), "DeadFalse"))
    if (go) go->SetActive(false);
}

GameObject* AiSceneLinks::UfoRunner() { return NamedAccess::ObjectOf(InGame(), "UFOyaQacanXarakter"); }

void AiSceneLinks::SetUfoRunner(GameObject* alien) {
  // Writes into the director's own slot, which UfoRunner reads back; passing null empties it.
  if (auto* slot = NamedAccess::Field<ObjectRef<GameObject>>(InGame(), "UFOyaQacanXarakter")) *slot = alien;
}

Transform* AiSceneLinks::UfoApproach() {
  GameObject* go = NamedAccess::ObjectOf(InGame(), "UFOTransform");
  return go ? go->transform() : nullptr;
}

Transform* AiSceneLinks::UfoLineEnd() {
  GameObject* go = NamedAccess::ObjectOf(InGame(), "UFOTransformLine");
  return go ? go->transform() : nullptr;
}

void AiSceneLinks::KillPlayer(const std::string& title, const std::string& reason) {
  Transform* player = Player();
  Component* health = player ? NamedAccess::Find(player->gameObject(), "SimplePlayerHealth") : nullptr;
  // Title and reason go in before the health drops, because the failure that follows reads them.
  if (auto* t = NamedAccess::Field<std::string>(health, "failTitle")) *t = title;
  if (auto* r = NamedAccess::Field<std::string>(health, "failReason")) *r = reason;
  NamedAccess::SetFloat(health, "health", -1.0f);
}

}  // namespace sl::game
