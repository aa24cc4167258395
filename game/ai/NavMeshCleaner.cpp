/*
 * Registers the four tool settings under their field names for reflection and adds no behaviour of
 * its own.
 */
#include "game/ai/NavMeshCleaner.h"

namespace sl::game {

void NavMeshCleaner::Reflect(TypeBuilder<NavMeshCleaner>& t) {
  t.Field("m_WalkablePoint", &NavMeshCleaner::m_WalkablePoint)
      .Field("m_Height", &NavMeshCleaner::m_Height)
      .Field("m_Offset", &NavMeshCleaner::m_Offset)
      .Field("m_MidLayerCount", &NavMeshCleaner::m_MidLayerCount);
}

}  // namespace sl::game
