/*
 * Keeps the lists of agents, meshes and waiting surfaces, and drives them once a frame.
 * AfterUpdate first builds queued surfaces, then installs background rebuilds that are due, and
 * steps the agents last, so they move on this frame's meshes. Asking for the meshes also runs
 * queued builds. The lists hold raw pointers without ownership, so whoever registers must also
 * unregister before going away.
 */
#include "engine/navigation/NavigationSystem.h"
#include "engine/core/Profiler.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"


namespace sl {

namespace {
NavigationSystem* gCurrent = nullptr;
}

NavigationSystem::NavigationSystem() { gCurrent = this; }

NavigationSystem::~NavigationSystem() {
  // A newer instance may have taken the place already; then it stays.
  if (gCurrent == this) gCurrent = nullptr;
}

NavigationSystem* NavigationSystem::Current() { return gCurrent; }

NavigationSystem* NavigationSystem::Get() {
  if (gCurrent) return gCurrent;
  if (!Application::exists()) return nullptr;
  return Application::instance().GetOrCreateSubsystem<NavigationSystem>();
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
  auto it = std::find(agents_.begin(), agents_.end(), agent);
  if (it == agents_.end()) return;
  // Erasing during the step would shift later agents and make the loop skip one, so the slot is
  // only emptied and AfterUpdate removes it.
  if (stepping_)
    *it = nullptr;
  else
    agents_.erase(it);
}

int NavigationSystem::agentCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](NavMeshAgent* a) { return a; }));
}

void NavigationSystem::RequestBuild(NavMeshSurface* surface) {
  if (std::find(pending_.begin(), pending_.end(), surface) == pending_.end()) pending_.push_back(surface);
}

void NavigationSystem::CancelBuild(NavMeshSurface* surface) { std::erase(pending_, surface); }

void NavigationSystem::WatchBuild(NavMeshSurface* surface) {
  if (std::find(background_.begin(), background_.end(), surface) == background_.end()) background_.push_back(surface);
}

void NavigationSystem::StopWatchingBuild(NavMeshSurface* surface) { std::erase(background_, surface); }

void NavigationSystem::BuildPending() {
  // A build that asks for the meshes would come back here; it gets the list as it stands instead
  // of starting a nested build.
  if (building_) return;
  building_ = true;
  while (!pending_.empty()) {
    NavMeshSurface* s = pending_.front();
    // Removed before building, since BuildNavMesh cancels its own request and so edits this list.
    pending_.erase(pending_.begin());
    s->BuildNavMesh();
  }
  building_ = false;
}

void NavigationSystem::AddData(const NavMeshData* data) {
  if (std::find(meshes_.begin(), meshes_.end(), data) == meshes_.end()) meshes_.push_back(data);
  // Rises even if the mesh was already listed, whereas RemoveData raises it only when something
  // was removed.
  ++version_;
}

void NavigationSystem::RemoveData(const NavMeshData* data) {
  if (std::erase(meshes_, data)) ++version_;
}

const std::vector<const NavMeshData*>& NavigationSystem::meshes() {
  BuildPending();
  return meshes_;
}

const NavMeshData* NavigationSystem::MeshNear(const Vector3& p, const Vector3& halfExtents, int areaMask) {
  const auto& all = meshes();
  // One mesh answers alone; its own queries find out whether p is near it.
  if (all.size() == 1) return all.front();
  const NavMeshData* best = nullptr;
  float bestD = Mathf::Infinity;
  for (const NavMeshData* d : all) {
    Vector3 q;
    if (!d->FindNearestPoly(p, halfExtents, areaMask, &q)) continue;
    float dd = (q - p).sqrMagnitude();
    // Strictly less, so of two equally near meshes the one added first wins.
    if (dd < bestD) {
      bestD = dd;
      best = d;
    }
  }
  return best;
}

void NavigationSystem::AfterUpdate(float dt) {
  static const int kNavigationScope = Profiler::Id("navigation");
  ProfileScope scope(kNavigationScope);
  BuildPending();
  // Walks a copy, because a finished build takes itself off background_.
  for (NavMeshSurface* s : std::vector<NavMeshSurface*>(background_)) s->FinishBackgroundBuild();
  stepping_ = true;
  // Agents added during the step wait for the next frame.
  size_t n = agents_.size();
  // Goes by index up to the old size, as an agent added during a step may reallocate the array.
  for (size_t i = 0; i < n; ++i)
    if (NavMeshAgent* a = agents_[i]) a->Step(dt);
  stepping_ = false;
  std::erase(agents_, nullptr);
}

void NavigationSystem::OnSceneLoaded(Scene&) { BuildPending(); }

}  // namespace sl
