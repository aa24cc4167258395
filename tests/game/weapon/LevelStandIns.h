#pragma once
// Stand-ins for the mission room's director (a LevelView) and level controller (a LevelControl),
// each on an object tagged "GameController", where the weapon room finds them. They hold the
// scene objects the weapon room reads and count what it asks of them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/links/GameController.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/LevelView.h"

namespace sl::game::test {

class DirectorDouble : public Component, public LevelView {
  SL_OBJECT(DirectorDouble, Component)
 public:
  int AllSpawnEnemyCount = 0;
  std::vector<ObjectRef<Transform>> AllSpawnEnemy;
  ObjectRef<Image> CrossHair, CrossHairCount, Scope, Overlay;
  ObjectRef<GameObject> shootButton, GrenadeButton;
  ObjectRef<Slider> zoomSlider;
  ObjectRef<Camera> LevelCamera;
  std::vector<ObjectRef<GameObject>> DeadFalse;

  Camera* levelCamera() const override { return LevelCamera.get(); }
  Image* crossHair() const override { return CrossHair.get(); }
  Image* crossHairCount() const override { return CrossHairCount.get(); }
  Image* scope() const override { return Scope.get(); }
  GameObject* fireButton() const override { return shootButton.get(); }
  GameObject* grenadeButton() const override { return GrenadeButton.get(); }
  Slider* zoom() const override { return zoomSlider.get(); }
  const std::vector<ObjectRef<GameObject>>& deadFalse() const override { return DeadFalse; }
  Image* overlay() const override { return Overlay.get(); }
  const std::vector<ObjectRef<Transform>>& allSpawnEnemy() const override { return AllSpawnEnemy; }
  int allSpawnEnemyCount() const override { return AllSpawnEnemyCount; }
};
inline void DirectorDouble::Reflect(TypeBuilder<DirectorDouble>&) {}

class ControllerDouble : public Component, public LevelControl {
  SL_OBJECT(ControllerDouble, Component)
 public:
  ObjectRef<GameObject> Player;
  ObjectRef<Text> GrenadeCountIG;
  ObjectRef<GameObject> GrenadeButtonInGame;
  int falseStartPanels = 0, startPanels = 0, balanceRedraws = 0, barrels = 0, playerKills = 0;
  bool timer = false;
  float secondsLeft = 0.0f;
  std::vector<std::string> failures;      // the title of each failure
  std::vector<std::string> explanations;  // and its explanation
  std::vector<std::string> killTitles;    // the failure title of each death the player was given

  GameObject* player() const override { return Player.get(); }
  void StartPanel() override { ++startPanels; }
  void FalseStartPanel() override { ++falseStartPanels; }
  void UpdateUi() override { ++balanceRedraws; }
  Text* grenadeCount() const override { return GrenadeCountIG.get(); }
  GameObject* grenadeButtonInGame() const override { return GrenadeButtonInGame.get(); }
  bool timerRunning() const override { return timer; }
  float timeLeft() const override { return secondsLeft; }
  void BarrelExploded() override { ++barrels; }
  void MissionFailedWith(const std::string& title, const std::string& explanation) override {
    failures.push_back(title);
    explanations.push_back(explanation);
  }
  void KillPlayer(const std::string& title, const std::string&) override {
    ++playerKills;
    killTitles.push_back(title);
  }
};
inline void ControllerDouble::Reflect(TypeBuilder<ControllerDouble>&) {}

// A new stand-in on its own object tagged "GameController".
template <class Double>
Double* OnGameController(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->SetTag(GameController::kTag);
  return go->AddComponent<Double>();
}

}  // namespace sl::game::test
