#pragma once
// One spawn group of the mission table: character templates (inactive scene objects), the
// points they spawn at (also their patrol or target points) and the candidate head counts.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace sl::game {

struct AiPlayerPack {
  std::string Name;                                 // label
  std::vector<ObjectRef<GameObject>> PlayerAI;      // character templates of the group
  std::vector<ObjectRef<Transform>> SpawnPointEnemy;  // spawn points (also patrol / target points)
  std::vector<int> SpawnCountEnemy;                 // candidate head counts; [0] is the first count

  // One element picked uniformly (0 when there is none).
  int RandomCount() const;
  // Element 0 (0 when there is none).
  int FirstCount() const;
  // A uniform index into SpawnPointEnemy (0 when there is none).
  int RandomPointIndex() const;
};

// Registers the record for content (fields of type AiPlayerPack and lists of it).
void RegisterAiPlayerPack();

}  // namespace sl::game
