// Cost of the soldiers' AI per soldier and frame: the state machine with its senses (overlaps,
// sight rays, cover lookups, shots) and the animation driver, for 30 soldiers from the content's
// template engaging a player in a level with cover. Navigation, physics and animators run
// between the measured parts, untimed.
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
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/RegisterNavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/ai/StateController.h"
#include "game/weapon/HealthManager.h"

namespace {

std::string ContentDir() {
  if (std::filesystem::exists("content/prefabs/Soldier.json")) return "content";
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content").string();
}


void BM_SoldierAiTick(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "scopeline-bench-ai";
  sl::Application app;
  sl::Paths::SetContentDir(ContentDir());
  sl::Paths::SetDataDir(data.string());
  sl::RegisterPhysicsTypes();
  sl::RegisterNavigationTypes();
  sl::RegisterAnimationTypes();
  sl::RegisterRenderTypes();
  sl::RegisterUiTypes();
  sl::RegisterAudioTypes();
  sl::game::RegisterAiTypes();
  sl::Random::InitState(3);

  sl::GameObject* gc = sl::GameObject::Create("GameController");
  gc->SetTag("GameController");
  sl::bench::ArenaBox({0, -0.5f, 0}, {120, 1, 120}, 0, true);
  for (int i = 0; i < 12; ++i)
    sl::bench::ArenaBox({-33.0f + 6.0f * static_cast<float>(i), 0.6f, 18.0f + 4.0f * static_cast<float>(i % 3)}, {2.5f, 1.2f, 1}, 10,
        false);
  sl::GameObject* player = sl::GameObject::Create("Player");
  player->SetLayer(11);
  player->transform()->SetPosition({0, 8, 70});
  player->AddComponent<sl::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
  player->AddComponent<sl::game::HealthManager>();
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
    for (int i = 0; i < kSoldiers; ++i) drivers[i]->LateUpdate();
    auto t3 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
  }
  state.counters["per_soldier"] =
      benchmark::Counter(kSoldiers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.world().Clear();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_SoldierAiTick)
    ->UseManualTime()
    ->Iterations(600)
    ->Repetitions(7)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
