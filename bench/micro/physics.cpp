// Ray casts and overlaps against a level of 500 static boxes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace sl;

// The level shared by the benchmarks below: boxes, plus 4096 prepared rays and sphere centres. The
// application is the first member, so it exists before the constructor creates objects and is
// destroyed after the vectors.
struct Level {
  Application app;
  std::vector<Ray> rays;
  std::vector<Vector3> centres;

  Level() {
    // The fixed seed gives each benchmark of a build the same boxes and queries, which keeps their
    // figures comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-100.0f, 100.0f), size(1.0f, 8.0f), turn(0.0f, 90.0f);
    for (int i = 0; i < 500; ++i) {
      GameObject* go = GameObject::Create("Box");
      // Drawn ahead because it is used twice: the centre sits at half the height, so a box 6 high
      // is centred at y 3 and stands on y 0.
      float h = size(rng);
      go->transform()->SetPosition({pos(rng), h * 0.5f, pos(rng)});
      go->transform()->SetRotation(Quaternion::Euler(0, turn(rng), 0));
      go->AddComponent<BoxCollider>()->SetSize({size(rng), h, size(rng)});
    }
    // The level rests: nothing has moved for a while.
    app.RunFrames(90);
    std::uniform_real_distribution<float> height(0.5f, 6.0f), dy(-0.3f, 0.1f), angle(0.0f, 6.2831853f);
    for (int i = 0; i < 4096; ++i) {
      // One angle feeds both cosine and sine, so the horizontal part has length 1. With a slope
      // from -0.3 to 0.1 most rays tilt slightly downwards.
      float a = angle(rng);
      rays.emplace_back(Vector3(pos(rng), height(rng), pos(rng)), Vector3(std::cos(a), dy(rng), std::sin(a)));
      centres.emplace_back(pos(rng), height(rng), pos(rng));
    }
  }
};

constexpr float kRange = 150.0f;

void BM_Raycast(benchmark::State& state) {
  Level level;
  size_t i = 0, hits = 0, n = 0;
  RaycastHit hit;
  for (auto _ : state) {
    // The mask wraps the index, 4096 back to 0. It works because the number of rays is a power of
    // two; change both together.
    const Ray& r = level.rays[i++ & 4095];
    bool h = Physics::Raycast(r.origin, r.direction, hit, kRange);
    hits += h;
    ++n;
    benchmark::DoNotOptimize(hit);
  }
  // A rate counter is divided by the elapsed time, so n must count every ray cast.
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(n);
}
BENCHMARK(BM_Raycast);

void BM_RaycastBulletRayTest(benchmark::State& state) {
  Level level;
  // Fetched after Level is built, as that creates the application and the colliders.
  PhysicsWorld& world = PhysicsWorld::Get();
  size_t i = 0, n = 0;
  Vector3 point;
  for (auto _ : state) {
    const Ray& r = level.rays[i++ & 4095];
    // Same rays and range as BM_Raycast. The result goes to DoNotOptimize so that the compiler
    // cannot drop the call.
    benchmark::DoNotOptimize(world.RaycastBaseline(r.origin, r.direction, kRange, &point));
    ++n;
  }
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastBulletRayTest);

// Both on the same rays in one run, alternating batches: our time over Bullet's.
void BM_RaycastRatio(benchmark::State& state) {
  Level level;
  PhysicsWorld& world = PhysicsWorld::Get();
  using Clock = std::chrono::steady_clock;
  double ours = 0.0, bullet = 0.0;
  size_t disagree = 0, total = 0;
  RaycastHit hit;
  Vector3 point;
  // Each iteration casts the whole set of rays with one method, then with the other. The library's
  // own time covers both batches, so the clock readings between them supply the separate totals.
  for (auto _ : state) {
    auto t0 = Clock::now();
    size_t oursHits = 0;
    for (const Ray& r : level.rays) oursHits += Physics::Raycast(r.origin, r.direction, hit, kRange);
    auto t1 = Clock::now();
    size_t bulletHits = 0;
    for (const Ray& r : level.rays) bulletHits += world.RaycastBaseline(r.origin, r.direction, kRange, &point);
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    bullet += std::chrono::duration<double>(t2 - t1).count();
    // The counts are unsigned, so the smaller is taken from the larger to avoid wrapping. Only
    // totals are compared: a ray hit by one method alone cancels against a ray hit by the other
    // alone.
    disagree += oursHits > bulletHits ? oursHits - bulletHits : bulletHits - oursHits;
    total += level.rays.size();
    benchmark::DoNotOptimize(hit);
  }
  // Total counts the rays of one batch per iteration, and each method cast that many, so this is
  // seconds per ray turned into nanoseconds.
  state.counters["ours_ns"] = ours / static_cast<double>(total) * 1e9;
  state.counters["bullet_ns"] = bullet / static_cast<double>(total) * 1e9;
  // Below 1 means our ray cast took less time than Bullet's.
  state.counters["ratio"] = ours / bullet;
  state.counters["hit_count_diff"] = static_cast<double>(disagree) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastRatio)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
  Level level;
  size_t i = 0, found = 0, n = 0;
  // Kept outside the loop so that its storage can be reused from query to query.
  std::vector<Collider*> out;
  for (auto _ : state) {
    Physics::OverlapSphereNonAlloc(level.centres[i++ & 4095], 12.5f, out);
    found += out.size();
    ++n;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["queries_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  // Average number of colliders per query, which tells how much work the queries per second stand
  // for.
  state.counters["mean_found"] = static_cast<double>(found) / static_cast<double>(n);
}
BENCHMARK(BM_OverlapSphere);

// The same centres and radius as BM_OverlapSphere, but each query returns a new container;
// comparing the two shows what that costs.
void BM_OverlapSphereAlloc(benchmark::State& state) {
  Level level;
  size_t i = 0, n = 0;
  for (auto _ : state) {
    auto out = Physics::OverlapSphere(level.centres[i++ & 4095], 12.5f);
    benchmark::DoNotOptimize(out.data());
    ++n;
  }
  state.counters["queries_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlapSphereAlloc);

}  // namespace
