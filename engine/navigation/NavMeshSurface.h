#pragma once
// Builds the navigation mesh that agents walk on, at run time, from the level's sources on the
// chosen layers. BuildNavMesh replaces the mesh (agents re-attach), RemoveData drops it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace sl {

class NavMeshData;

enum class CollectObjects {
  All,       // every source in the loaded scenes
  Volume,    // sources touching the box center/size around this object
  Children,  // sources on this object and below it
};

class NavMeshSurface : public Component {
  SL_OBJECT(NavMeshSurface, Component)

 public:
  // Adds more sources to a build (other rooms' shapes); the filters below still apply.
  using SourceCollector = std::function<void(const NavMeshSurface& surface, std::vector<NavMeshBuildSource>& out)>;

  NavMeshSurface();
  ~NavMeshSurface() override;

  int layerMask = -1;                          // layers whose sources count
  CollectObjects collectObjects = CollectObjects::All;
  Vector3 center;                              // volume centre, offset from this object [Units: world]
  Vector3 size{10.0f, 10.0f, 10.0f};           // volume size, world axes [Limit: > 0] [Units: world]
  float agentRadius = 0.5f;                    // [Limit: > 0] [Units: world]
  float agentHeight = 2.0f;                    // [Limit: > 0] [Units: world]
  float agentClimb = 0.4f;                     // [Limit: >= 0] [Units: world]
  float agentSlope = 45.0f;                    // [Limit: 0..90] [Units: degrees]
  float cellSize = 0.3f;                       // [Limit: > 0] [Units: world]
  float cellHeight = 0.2f;                     // [Limit: > 0] [Units: world]
  int tileSize = 64;                           // [Limit: 16..1024] [Units: cells]
  NavMeshPartition partition = NavMeshPartition::Monotone;  // how tiles are cut into regions
  float minRegionArea = 2.0f;                  // [Limit: >= 0] [Units: world squared]
  bool buildOnEnable = true;                   // build when first needed after enabling
  // A rebuild of a surface that has a mesh runs on a worker; the old mesh serves until it is put
  // in place, kBackgroundBuildTime after the rebuild was asked (that frame waits for a late
  // worker), so a seeded run changes meshes on the same frame however fast the machine is.
  bool buildInBackground = false;
  static constexpr float kBackgroundBuildTime = 0.25f;  // [Units: unscaled seconds]

  // Builds from the current sources and replaces the mesh; with invalid settings it logs an
  // error and keeps the old mesh. Sources and settings the same as the mesh's keep the mesh.
  void BuildNavMesh();
  // Drops the mesh; agents on it are no longer on a mesh.
  void RemoveData();
  // True while a rebuild runs on a worker.
  bool building() const { return background_ != nullptr; }
  // Puts a background build in place once its time has come, waiting for the worker if need be.
  void FinishBackgroundBuild();
  bool hasData() const { return data_ != nullptr; }
  const NavMeshData* data() const { return data_.get(); }
  NavMeshBuildSettings buildSettings() const;
  // The sources a build would use now.
  std::vector<NavMeshBuildSource> CollectSources() const;

  static int AddSourceCollector(SourceCollector collector);
  static void RemoveSourceCollector(int id);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Background;
  void Install(std::unique_ptr<NavMeshData> built, const std::string& error, uint64_t digest);
  void StartBackgroundBuild(const NavMeshBuildSettings& settings, std::vector<NavMeshBuildSource> sources,
                            const Bounds& bounds, uint64_t digest);

  std::unique_ptr<Background> background_;
  std::unique_ptr<NavMeshData> data_;
  uint64_t builtFrom_ = 0;   // digest of the sources and settings data_ was built from
  bool registered_ = false;  // data_ is known to the navigation service
};

}  // namespace sl
