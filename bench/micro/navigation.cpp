// Navigation costs on a 240 x 240 level with 300 box obstacles: building the mesh, one agent's
// path (nearest polygons, polygon path, corners) and one frame step of 40 walking agents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

using namespace sl;

constexpr float kHalf = 120.0f;

// The same seeded town every time: a floor and 300 crates, walls and houses, some turned.
std::vector<NavMeshBuildSource> LevelSources() {
  std::vector<NavMeshBuildSource> out;
  NavMeshBuildSource floor;
  floor.transform = Matrix4x4::TRS({0, -0.5f, 0}, Quaternion::identity, Vector3::one);
  floor.size = {2 * kHalf, 1, 2 * kHalf};
  out.push_back(floor);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-kHalf + 5, kHalf - 5), size(1.0f, 8.0f), height(0.8f, 6.0f),
      yaw(0.0f, 360.0f);
  for (int i = 0; i < 300; ++i) {
    NavMeshBuildSource b;
    float h = height(rng);
    b.transform = Matrix4x4::TRS({pos(rng), h * 0.5f, pos(rng)}, Quaternion::Euler(0, yaw(rng), 0), Vector3::one);
    b.size = {size(rng), h, size(rng)};
    out.push_back(b);
  }
  return out;
}

void MakeLevelObjects() {
  for (const NavMeshBuildSource& s : LevelSources()) {
    GameObject* go = GameObject::Create("Box");
    Vector3 p = s.transform.MultiplyPoint3x4(Vector3::zero);
    Vector3 fwd = s.transform.MultiplyVector(Vector3::forward);
    go->transform()->SetPosition(p);
    go->transform()->SetRotation(Quaternion::LookRotation(fwd));
    go->AddComponent<NavMeshSource>()->size = s.size;
  }
}

// Builds straight from sources: threads (0 uses every core), cell size in centimetres.
void BM_BuildLevel(benchmark::State& state) {
  std::vector<NavMeshBuildSource> sources = LevelSources();
  NavMeshBuildSettings settings;
  settings.threads = static_cast<int>(state.range(0));
  settings.cellSize = static_cast<float>(state.range(1)) / 100.0f;
  int polys = 0;
  for (auto _ : state) {
    auto data = NavMeshBuilder::Build(settings, sources, Bounds());
    polys = data->polygonCount();
    benchmark::DoNotOptimize(data);
  }
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildLevel)
    ->ArgNames({"threads", "cell_cm"})
    ->Args({0, 30})
    ->Args({4, 30})
    ->Args({1, 30})
    ->Args({4, 50})
    ->Args({1, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a scene load pays: collecting the sources of the level's objects, then building.
void BM_SurfaceBuildNavMesh(benchmark::State& state) {
  Application app;
  MakeLevelObjects();
  auto* surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  surface->buildOnEnable = false;
  for (auto _ : state) surface->BuildNavMesh();
}
BENCHMARK(BM_SurfaceBuildNavMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// One path query between points at most range(0) apart (0: anywhere on the level), with the
// median and 90th percentile of single queries as counters.
void BM_AgentPath(benchmark::State& state) {
  Application app;
  MakeLevelObjects();
  GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  NavMeshPath warm;
  NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, warm);

  const float range = static_cast<float>(state.range(0));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-kHalf + 2, kHalf - 2), off(-range, range);
  std::vector<std::pair<Vector3, Vector3>> pairs;
  while (pairs.size() < 4096) {
    Vector3 a{pos(rng), 0, pos(rng)};
    Vector3 b = range > 0 ? a + Vector3{off(rng), 0, off(rng)} : Vector3{pos(rng), 0, pos(rng)};
    NavMeshHit ha, hb;
    if (!NavMesh::SamplePosition(a, ha, 0.5f, NavMesh::AllAreas) ||
        !NavMesh::SamplePosition(b, hb, 0.5f, NavMesh::AllAreas))
      continue;
    pairs.emplace_back(ha.position, hb.position);
  }
  std::vector<double> times;
  times.reserve(1 << 20);
  size_t i = 0;
  NavMeshPath path;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ & 4095];
    auto t0 = std::chrono::steady_clock::now();
    bool ok = NavMesh::CalculatePath(a, b, path);
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ok);
    if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p90_us"] = times[times.size() * 9 / 10];
  }
}
BENCHMARK(BM_AgentPath)->Arg(20)->Arg(0)->Unit(benchmark::kMicrosecond);

// One navigation step of 40 agents walking between random points; an agent that arrives
// gets a new destination outside the timing.
void BM_AgentsStep(benchmark::State& state) {
  Application app;
  MakeLevelObjects();
  GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> pos(-kHalf + 2, kHalf - 2);
  auto onMesh = [&]() {
    for (;;) {
      NavMeshHit hit;
      if (NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, hit, 0.5f, NavMesh::AllAreas)) return hit.position;
    }
  };
  std::vector<NavMeshAgent*> agents;
  for (int k = 0; k < n; ++k) {
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition(onMesh());
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetDestination(onMesh());
    agents.push_back(a);
  }
  NavigationSystem* nav = NavigationSystem::Current();
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    nav->AfterUpdate(dt);
    bool anyArrived = false;
    for (NavMeshAgent* a : agents) anyArrived |= a->remainingDistance() <= a->stoppingDistance;
    if (anyArrived) {
      state.PauseTiming();
      for (NavMeshAgent* a : agents)
        if (a->remainingDistance() <= a->stoppingDistance) a->SetDestination(onMesh());
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AgentsStep)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
