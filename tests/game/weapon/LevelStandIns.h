#pragma once
// Stand-ins for the mission room's director (InGame) and level controller, found by their
// reflected names as the real ones are.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace sl::game::test {

class InGame : public Component {
  SL_OBJECT(InGame, Component)
 public:
  int AllSpawnEnemyCount = 0;
  std::vector<ObjectRef<Transform>> AllSpawnEnemy;
  ObjectRef<Image> CrossHair, CrossHairCount, Scope;
  ObjectRef<GameObject> shootButton, GrenadeButton;
  ObjectRef<Camera> LevelCamera;
  std::vector<ObjectRef<GameObject>> DeadFalse;
};
inline void InGame::Reflect(TypeBuilder<InGame>& t) {
  t.Field("AllSpawnEnemyCount", &InGame::AllSpawnEnemyCount)
      .Field("AllSpawnEnemy", &InGame::AllSpawnEnemy)
      .Field("CrossHair", &InGame::CrossHair)
      .Field("CrossHairCount", &InGame::CrossHairCount)
      .Field("Scope", &InGame::Scope)
      .Field("shootButton", &InGame::shootButton)
      .Field("GrenadeButton", &InGame::GrenadeButton)
      .Field("LevelCamera", &InGame::LevelCamera)
      .Field("DeadFalse", &InGame::DeadFalse);
}

class LevelController_Korvid : public Component {
  SL_OBJECT(LevelController_Korvid, Component)
 public:
  ObjectRef<GameObject> Player;
  int falseStartPanels = 0;
  void FalseStartPanel() { ++falseStartPanels; }
};
inline void LevelController_Korvid::Reflect(TypeBuilder<LevelController_Korvid>& t) {
  t.Field("Player", &LevelController_Korvid::Player)
      .Method("FalseStartPanel", &LevelController_Korvid::FalseStartPanel);
}

inline void RegisterLevelStandIns() {
  TypeRegistry::Instance().Register<InGame>();
  TypeRegistry::Instance().Register<LevelController_Korvid>();
}

}  // namespace sl::game::test
