#pragma once
// Builds a tiled Detour navigation mesh from level geometry with Recast, tiles in parallel.
#include <memory>
#include <span>
#include <string>

#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

namespace sl {

class NavMeshBuilder {
 public:
  // The mesh of the sources' walkable surfaces inside bounds (world space; a zero-size box
  // means around all sources). An empty mesh when nothing is walkable; nullptr, with the
  // reason in error, when the settings are invalid or the level needs too many tiles.
  static std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                            std::span<const NavMeshBuildSource> sources, const Bounds& bounds,
                                            std::string* error = nullptr);
};

}  // namespace sl
