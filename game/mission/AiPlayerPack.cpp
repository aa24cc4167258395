/*
 * Draws head counts and spawn point indices from a group's lists, and registers its fields with
 * content by name.
 */
#include "game/mission/AiPlayerPack.h"

#include "engine/content/RecordInfo.h"
#include "engine/core/Random.h"

namespace sl::game {

int AiPlayerPack::RandomCount() const {
  if (SpawnCountEnemy.empty()) return 0;
  // The upper bound is exclusive: three entries give index 0, 1 or 2.
  return SpawnCountEnemy[Random::Range(0, static_cast<int>(SpawnCountEnemy.size()))];
}

int AiPlayerPack::FirstCount() const { return SpawnCountEnemy.empty() ? 0 : SpawnCountEnemy[0]; }

int AiPlayerPack::RandomPointIndex() const {
  // The same 0 stands for an empty list and for the first point, so check the list before indexing
  // with it.
  if (SpawnPointEnemy.empty()) return 0;
  return Random::Range(0, static_cast<int>(SpawnPointEnemy.size()));
}

void RegisterAiPlayerPack() {
  RecordInfo::Register<AiPlayerPack>("AiPlayerPack")
      .Field("Name", &AiPlayerPack::Name)
      .Field("PlayerAI", &AiPlayerPack::PlayerAI)
      .Field("SpawnPointEnemy", &AiPlayerPack::SpawnPointEnemy)
      .Field("SpawnCountEnemy", &AiPlayerPack::SpawnCountEnemy);
}

}  // namespace sl::game
