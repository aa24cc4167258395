// Navigation costs on a 240 x 240 level with 300 box obstacles: building the mesh (by tile size
// and region partition, with its polygon count), one agent's path (nearest polygons, polygon path,
// corners) against Detour's own query sequence on the same mesh, and one frame step of 40
// walking agents.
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
#include "engine/navigation/NavMeshData.h"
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

// Builds straight from sources: threads (0 uses every core), cell size in centimetres, tile
// edge in cells, partition (0 watershed, 1 monotone, 2 layers).
void BM_BuildLevel(benchmark::State& state) {
  std::vector<NavMeshBuildSource> sources = LevelSources();
  NavMeshBuildSettings settings;
  settings.threads = static_cast<int>(state.range(0));
  settings.cellSize = static_cast<float>(state.range(1)) / 100.0f;
  settings.tileSize = static_cast<int>(state.range(2));
  settings.partition = static_cast<NavMeshPartition>(state.range(3));
  int polys = 0;
  for (auto _ : state) {
    auto data = NavMeshBuilder::Build(settings, sources, Bounds());
    polys = data->polygonCount();
    benchmark::DoNotOptimize(data);
  }
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildLevel)
    ->ArgNames({"threads", "cell_cm", "tile", "partition"})
    ->Args({0, 30, 128, 1})
    ->Args({4, 30, 128, 1})
    ->Args({1, 30, 128, 1})
    ->Args({4, 50, 64, 1})
    ->Args({4, 50, 64, 0})
    ->Args({4, 50, 128, 0})
    ->Args({4, 50, 256, 0})
    ->Args({4, 50, 128, 1})
    ->Args({4, 50, 128, 2})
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

// One path query between points at most range(0) apart (0: anywhere on the level) on a mesh of
// range(1)-cell tiles and partition range(2), against Detour's own query sequence on the same
// mesh and pairs; medians of single queries and their ratio as counters.
void BM_PathAgainstDetour(benchmark::State& state) {
  Application app;
  MakeLevelObjects();
  auto* surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  surface->buildOnEnable = false;
  surface->tileSize = static_cast<int>(state.range(1));
  surface->partition = static_cast<NavMeshPartition>(state.range(2));
  surface->BuildNavMesh();
  const NavMeshData* mesh = NavigationSystem::Current()->meshes().front();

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
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, detour;
  ours.reserve(1 << 18);
  detour.reserve(1 << 18);
  size_t i = 0;
  NavMeshPath path;
  std::vector<Vector3> corners;
  auto time = [](auto&& fn) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(fn());
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    const auto& [a, b] = pairs[i & 4095];
    auto mine = [&] { return NavMesh::CalculatePath(a, b, path); };
    auto raw = [&] { return mesh->CalculatePathBaseline(a, b, corners); };
    // Whichever runs second finds the pair's polygons in the cache: take turns.
    double tm, td;
    if (i++ & 1) {
      tm = time(mine);
      td = time(raw);
    } else {
      td = time(raw);
      tm = time(mine);
    }
    if (ours.size() < ours.capacity()) {
      ours.push_back(tm);
      detour.push_back(td);
    }
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double m = median(ours), d = median(detour);
  state.counters["median_us"] = m;
  state.counters["detour_median_us"] = d;
  state.counters["ratio"] = d > 0.0 ? m / d : 0.0;
  state.counters["polygons"] = mesh->polygonCount();
}
BENCHMARK(BM_PathAgainstDetour)
    ->ArgNames({"range", "tile", "partition"})
    ->Args({20, 64, 1})
    ->Args({0, 64, 1})
    ->Args({20, 128, 1})
    ->Args({0, 128, 1})
    ->Args({20, 128, 0})
    ->Args({0, 128, 0})
    ->Unit(benchmark::kMicrosecond);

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
