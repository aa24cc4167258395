/*
 * Builds small levels for the AI tests. The constructor sets the folders, random seed, time scale
 * and stats to known values, and the destructor puts the folders back. A test lays floor and
 * cover, builds the navigation mesh over them, then places the player and the soldiers. The player
 * has to come before the soldiers, since a soldier takes its aim target when it is made. Soldiers
 * share the fixture's two stats objects, so a change to either reaches them all.
 */
#include "AiFixture.h"

#include <random>

#include "engine/content/AssetCache.h"
#include "engine/navigation/RegisterNavigationTypes.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::aitest {

void MissionDirector::Reflect(TypeBuilder<MissionDirector>&) {}

void PlayerHealth::Reflect(TypeBuilder<PlayerHealth>&) {}

void AlertProbe::Reflect(TypeBuilder<AlertProbe>& t) { t.Method("AlertCallback", &AlertProbe::AlertCallback); }

void RegisterStandIns() {
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterNavigationTypes();
  RegisterAiTypes();
  TypeRegistry::Instance().Register<PlayerHealth>();
}

AiLevel::AiLevel() {
  savedContent = Paths::ContentDir();
  savedData = Paths::DataDir();
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  // The random number and the test's name keep runs at the same time out of each other's folder.
  dataDir = std::filesystem::temp_directory_path() /
            ("scopeline-ai-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Paths::SetDataDir(dataDir.string());
  RegisterStandIns();
  Random::InitState(7);
  Time::timeScale = 1.0f;
  // Layer n is bit n of a mask. shotMask takes layer 0 besides the cover, wall and player layers.
  general->coverMask = 1 << kCoverLayer;
  general->obstacleMask = 1 << kWallLayer;
  general->targetMask = 1 << kPlayerLayer;
  general->shotMask = (1 << 0) | (1 << kCoverLayer) | (1 << kWallLayer) | (1 << kPlayerLayer);
  cls->bulletDamage = 5.0f;
  cls->shotRateFactor = 1.0f;
  cls->changeCoverChance = 50;
}

AiLevel::~AiLevel() {
  // Objects go first, while the test's folders are still set, and the store closes before its
  // folder is removed.
  app.world().Clear();
  PlayerPrefs::Close();
  Time::timeScale = 1.0f;
  Paths::SetContentDir(savedContent);
  Paths::SetDataDir(savedData);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

// The box is 1 high and centred at -0.5, so its top lies at y = 0, the height to use for feet.
void AiLevel::Floor(float size) {
  GameObject* go = GameObject::Create("Floor");
  go->transform()->SetPosition({0, -0.5f, 0});
  go->AddComponent<BoxCollider>()->SetSize({size, 1, size});
  go->AddComponent<NavMeshSource>()->size = {size, 1, size};
}

GameObject* AiLevel::Cover(const Vector3& centre, const Vector3& size, int layer) {
  GameObject* go = GameObject::Create("Cover");
  go->SetLayer(layer);
  go->transform()->SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  auto* src = go->AddComponent<NavMeshSource>();
  src->size = size;
  src->area = NavMeshSource::kNotWalkable;
  return go;
}

// Keeps one surface and rebuilds it, so a test can call this again after adding cover.
void AiLevel::BuildNav() {
  if (!surface) {
    GameObject* go = GameObject::Create("Navigation");
    surface = go->AddComponent<NavMeshSurface>();
    surface->agentRadius = 0.4f;
    surface->cellSize = 0.2f;
  }
  surface->BuildNavMesh();
}

GameObject* AiLevel::Player(const Vector3& feet) {
  player = GameObject::Create("Player");
  player->SetTag("Player");
  player->SetLayer(kPlayerLayer);
  // Half of the 1.8 high box, so that its underside rests at feet.
  player->transform()->SetPosition(feet + Vector3{0, 0.9f, 0});
  player->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
  playerHealth = player->AddComponent<PlayerHealth>();
  return player;
}

// The object stays inactive until its fields are set, so the controller becomes active with its
// stats, start state and target in place. Without a player the target is null.
StateController* AiLevel::Soldier(const Vector3& feet, float yaw, std::shared_ptr<State> start, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->SetActive(false);
  go->transform()->SetPosition(feet);
  go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
  go->AddComponent<CharacterBody>()->character = "characters/soldier.json";
  go->AddComponent<Animator>()->SetControllerPath("animators/soldier.json");
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->radius = 0.4f;
  agent->stoppingDistance = 0.3f;
  go->AddComponent<EnemyHealth>()->headshot = true;
  go->AddComponent<NearEnemy>();
  auto* c = go->AddComponent<StateController>();
  c->generalStats = general;
  c->classStats = cls;
  c->currentState = std::move(start);
  c->aimTarget = player ? player->transform() : nullptr;
  c->bullets = 10;
  c->viewRadius = 60.0f;
  c->viewAngle = 120.0f;
  c->perceptionRadius = 12.0f;
  go->SetActive(true);
  return c;
}

MissionDirector* AiLevel::Director(bool alarm) {
  auto* d = game::test::OnGameController<MissionDirector>("Director");
  d->AlarmEnemy = alarm;
  return d;
}

GameManager_Korvid* AiLevel::Counters() { return GameObject::Create("Counters")->AddComponent<GameManager_Korvid>(); }

// Gives null when the soldier has no animator, the bone is not found or the bone carries no
// collider; the soldier itself must not be null.
Collider* AiLevel::BoneCollider(StateController* soldier, HumanBodyBones bone) {
  Animator* a = soldier->anim();
  Transform* t = a ? a->GetBoneTransform(bone) : nullptr;
  return t ? t->gameObject()->GetComponent<Collider>() : nullptr;
}

}  // namespace sl::aitest
