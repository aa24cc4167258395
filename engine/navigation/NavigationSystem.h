#pragma once
// The navigation service: knows the built meshes and the live agents, builds surfaces that
// wait for their first build, and advances every agent once a frame after Update.
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Vector3.h"

namespace sl {

class NavMeshAgent;
class NavMeshData;
class NavMeshSurface;

class NavigationSystem final : public Subsystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  // Before the animators (20), so that root motion sees this frame's agent state.
  int order() const override { return 10; }
  void AfterUpdate(float dt) override;
  void OnSceneLoaded(Scene& scene) override;

  // The running service, or nullptr (none made yet, or torn down).
  static NavigationSystem* Current();
  // The running service, made on first use; nullptr without an Application.
  static NavigationSystem* Get();

  void AddAgent(NavMeshAgent* agent);
  void RemoveAgent(NavMeshAgent* agent);
  int agentCount() const;

  // A surface that builds the first time a mesh is needed.
  void RequestBuild(NavMeshSurface* surface);
  void CancelBuild(NavMeshSurface* surface);
  // Builds every surface that waits for its first build.
  void BuildPending();
  // Surfaces with a rebuild on a worker: each frame puts the finished ones in place.
  void WatchBuild(NavMeshSurface* surface);
  void StopWatchingBuild(NavMeshSurface* surface);

  // Meshes in use; changing the set raises version() so that agents re-attach.
  void AddData(const NavMeshData* data);
  void RemoveData(const NavMeshData* data);
  unsigned version() const { return version_; }
  // Every mesh in use, after pending builds.
  const std::vector<const NavMeshData*>& meshes();
  // The mesh with a polygon nearest to p within halfExtents, or nullptr; the only mesh when
  // there is just one (whether p is near it is then left to the query made on it).
  const NavMeshData* MeshNear(const Vector3& p, const Vector3& halfExtents, int areaMask);

 private:
  std::vector<NavMeshAgent*> agents_;  // null entries are removed after the step
  std::vector<NavMeshSurface*> pending_;
  std::vector<NavMeshSurface*> background_;
  std::vector<const NavMeshData*> meshes_;
  unsigned version_ = 1;
  bool stepping_ = false;
  bool building_ = false;
};

}  // namespace sl
