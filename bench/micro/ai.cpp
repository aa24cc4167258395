// Cost of the soldiers' AI per soldier and frame: the state machine with its senses (overlaps,
// sight rays, cover lookups, shots) and the animation driver, for 30 soldiers from the content's
// template engaging a player in a level with cover. Navigation, physics and animators run
// between the measured parts, untimed. And the dead: how long the content's soldiers take to
// come to rest after a killing shot, and what the physics step costs while they settle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "bench/ArenaBox.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Profiler.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/RegisterNavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/ai/StateController.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"

namespace {

// Uses the content folder of the working directory if it holds the soldier template. Otherwise it
// climbs three levels from this source file, from bench/micro/ai.cpp to the root of the tree,
// which needs the sources to be where they were compiled.
std::string ContentDir() {
  if (std::filesystem::exists("content/prefabs/Soldier.json")) return "content";
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content").string();
}


// Has to run before LoadTemplate, which creates components from the types registered here.
void RegisterTypes() {
  sl::RegisterPhysicsTypes();
  sl::RegisterNavigationTypes();
  sl::RegisterAnimationTypes();
  sl::RegisterRenderTypes();
  sl::RegisterUiTypes();
  sl::RegisterAudioTypes();
  sl::game::RegisterAiTypes();
}

void BM_SoldierAiTick(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "scopeline-bench-ai";
  sl::Application app;
  sl::Paths::SetContentDir(ContentDir());
  sl::Paths::SetDataDir(data.string());
  RegisterTypes();
  // A fixed seed gives each repetition the same random start.
  sl::Random::InitState(3);

  sl::GameObject* gc = sl::GameObject::Create("GameController");
  gc->SetTag("GameController");
  // The slab is 1 thick and centred at -0.5, which puts its top at y = 0, where the soldiers are
  // placed.
  sl::bench::ArenaBox({0, -0.5f, 0}, {120, 1, 120}, 0, true);
  // Twelve pieces of cover from x = -33 to 33 in steps of 6, with z cycling through 18, 22 and 26.
  // At 1.2 high and centred at 0.6, they stand on the ground.
  for (int i = 0; i < 12; ++i)
    sl::bench::ArenaBox({-33.0f + 6.0f * static_cast<float>(i), 0.6f, 18.0f + 4.0f * static_cast<float>(i % 3)}, {2.5f, 1.2f, 1}, 10,
        false);
  sl::GameObject* player = sl::GameObject::Create("Player");
  player->SetLayer(11);
  player->transform()->SetPosition({0, 8, 70});
  player->AddComponent<sl::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
  player->AddComponent<sl::game::HealthManager>();
  // Built after the ground and cover exist, since it reads their NavMeshSource components.
  sl::GameObject::Create("Navigation")->AddComponent<sl::NavMeshSurface>()->BuildNavMesh();

  auto tmpl = sl::Content::LoadTemplate("prefabs/Soldier.json");
  if (!tmpl) {
    state.SkipWithError("soldier template did not load");
    return;
  }
  constexpr int kSoldiers = 30;
  std::vector<sl::game::StateController*> soldiers;
  std::vector<sl::game::EnemyAnimation*> drivers;
  for (int i = 0; i < kSoldiers; ++i) {
    // Soldiers stand from x = -29 to 29 in steps of 2, over rows at z = 0, 3 and 6. Each is turned
    // 37 degrees further than the one before, so they do not all start facing the same way.
    sl::Vector3 at{-29.0f + 2.0f * static_cast<float>(i), 0, static_cast<float>(i % 3) * 3.0f};
    sl::GameObject* go = tmpl->Instantiate(at, sl::Quaternion::Euler(0, static_cast<float>(i * 37 % 360), 0));
    auto* c = go->GetComponent<sl::game::StateController>();
    c->aimTarget = player->transform();
    soldiers.push_back(c);
    drivers.push_back(c->enemyAnimation.get());
  }
  app.RunFor(2.0f);  // into cover and combat
  // From here the frame loop leaves the AI to the measured loop below.
  for (int i = 0; i < kSoldiers; ++i) {
    // If left enabled, they would be updated again inside app.Frame, and that second update would
    // escape the timing.
    soldiers[i]->SetEnabled(false);
    drivers[i]->SetEnabled(false);
  }
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kSoldiers; ++i) {
      soldiers[i]->Update();
      drivers[i]->Update();
    }
    auto t1 = Clock::now();
    app.Frame();
    auto t2 = Clock::now();
    // Kept after the frame, so the drivers' late work sees the poses the animators have just
    // produced.
    for (int i = 0; i < kSoldiers; ++i) drivers[i]->LateUpdate();
    auto t3 = Clock::now();
    // Adds the two measured slices and leaves out t2 - t1, the frame itself. Slices of 300 and 60
    // microseconds report 360.
    state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
  }
  // The inverted rate is time per soldier: an iteration of 360 microseconds over 30 soldiers shows
  // as 12.
  state.counters["per_soldier"] =
      benchmark::Counter(kSoldiers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.world().Clear();
  std::error_code ec;
  // The error_code overload does not throw if the folder is missing or cannot be removed.
  std::filesystem::remove_all(data, ec);
}
// Manual time is needed because only part of each iteration counts. Each repetition calls the
// function again and so builds a new world.
BENCHMARK(BM_SoldierAiTick)
    ->UseManualTime()
    ->Iterations(600)
    ->Repetitions(7)
    ->Unit(benchmark::kMicrosecond);

// range(0) soldiers shot in the chest in the same frame, side by side on open ground: the game
// seconds until every bone sleeps, and the physics step's cost per frame until then.
void BM_SoldierRagdollSettles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "scopeline-bench-ragdoll";
  constexpr float kLimit = 10.0f;  // game seconds before giving up on rest
  double seconds = 0.0, physicsMs = 0.0;
  int runs = 0;
  for (auto _ : state) {
    // Building the arena, the first game second and the shots are kept out of the measured time.
    state.PauseTiming();
    auto app = std::make_unique<sl::Application>();
    sl::Paths::SetContentDir(ContentDir());
    sl::Paths::SetDataDir(data.string());
    RegisterTypes();
    // The four iterations use seeds 5 to 8, so the falls differ within a run but start from the
    // same seeds in the next one.
    sl::Random::InitState(5 + static_cast<uint64_t>(runs));
    sl::bench::ArenaBox({0, -0.5f, 0}, {60, 1, 60}, 0, true);
    sl::GameObject::Create("Navigation")->AddComponent<sl::NavMeshSurface>()->BuildNavMesh();
    auto tmpl = sl::Content::LoadTemplate("prefabs/Soldier.json");
    if (!tmpl) {
      state.SkipWithError("soldier template did not load");
      return;
    }
    std::vector<sl::GameObject*> soldiers;
    // Spaced 3 apart from x = -6: four soldiers stand at -6, -3, 0 and 3.
    for (int i = 0; i < count; ++i)
      soldiers.push_back(tmpl->Instantiate({-6.0f + 3.0f * static_cast<float>(i), 0, 0}, sl::Quaternion::Euler(0, 30.0f * i, 0)));
    app->RunFor(1.0f);
    std::vector<sl::Rigidbody*> bones;
    for (sl::GameObject* go : soldiers) {
      for (sl::Rigidbody* rb : go->GetComponentsInChildren<sl::Rigidbody>(true)) bones.push_back(rb);
      for (sl::game::HitCheck* zone : go->GetComponentsInChildren<sl::game::HitCheck>(true))
        if (zone->gameObject()->name() == "Chest") {
          sl::Collider* c = zone->GetComponent<sl::Collider>();
          zone->HitCallback(c->transform()->position(), {0.3f, 0, -1}, 500, c);
        }
    }
    state.ResumeTiming();
    static const int kPhysics = sl::Profiler::Id("physics");
    sl::Profiler::SetEnabled(true);
    int frames = 0;
    auto resting = [&] {
      // One bone still awake is enough to keep the run going.
      for (sl::Rigidbody* rb : bones)
        if (!rb->IsSleeping()) return false;
      return true;
    };
    double spent = 0.0;
    // The first frame runs without the rest test, so the shot is simulated at least once. The
    // limit is 10 * 60 = 600 frames; soldiers still moving then are counted as settling in 10
    // seconds.
    while (frames < kLimit * 60 && (frames == 0 || !resting())) {
      app->Frame();
      spent += sl::Profiler::lastFrame()[static_cast<size_t>(kPhysics)];
      ++frames;
    }
    sl::Profiler::SetEnabled(false);
    // Counts 60 frames to a game second, as the limit above does: 90 frames are 1.5 seconds.
    seconds += frames / 60.0;
    // Averaged within the run first, so a slow settling weighs no more in the final mean than a
    // quick one.
    physicsMs += spent / std::max(1, frames);
    ++runs;
    state.PauseTiming();
    // The world is emptied and the app destroyed before the next iteration creates its own.
    app->world().Clear();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    state.ResumeTiming();
  }
  // Both counters are means over the iterations; max keeps the divisor from being zero.
  state.counters["settle_s"] = seconds / std::max(1, runs);
  state.counters["physics_ms_per_frame"] = physicsMs / std::max(1, runs);
}
BENCHMARK(BM_SoldierRagdollSettles)->Arg(1)->Arg(4)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
