// A picture of soldiers from the content's template engaging the player from cover, drawn by the
// OpenGL renderer under Xvfb. The drawing runs in a child copy of this test inside xvfb-run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>


#include "tests/integration/Screenshot.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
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
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotTaker.h"
#include "engine/render/Window.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/ai/StateController.h"
#include "game/weapon/HealthManager.h"

namespace {

namespace fs = std::filesystem;
using namespace sl;

// Runs in two processes: TheSoldiersShowInCover starts the same executable under xvfb-run with
// SCOPELINE_AI_SHOT naming the picture, and the Draw test in that child calls Draw(). Draw() puts
// the street together from Block() calls, each giving one box to physics, navigation and
// rendering, then adds the soldiers and runs until the picture is saved. The parent then judges
// the exit code and the PNG, so the environment variable, the file and the log are all that pass
// between them.
GameObject* Block(const char* name, const Vector3& centre, const Vector3& size, const Color& colour, int layer,
                  bool walkable) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  auto* src = go->AddComponent<NavMeshSource>();
  src->size = size;
  src->area = walkable ? NavMeshSource::kWalkable : NavMeshSource::kNotWalkable;
  go->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
  auto* r = go->AddComponent<MeshRenderer>();
  // The size goes to the collider, the navigation source and the mesh separately while the
  // transform's scale is left alone, so the three must be changed together.
  r->SetMeshPose(Vector3::zero, Vector3::zero, size);
  r->SetSharedMaterial(Material::Lit(colour));
  return go;
}

// Builds the street, the cover and the soldiers, and runs until the picture is taken.
int Draw(const std::string& png) {
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  // The data folder lies beside the picture, in the parent's temporary folder, and goes away with
  // it.
  Paths::SetDataDir((fs::path(png).parent_path() / "data").string());
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
  game::RegisterAiTypes();
  std::string error;
  WindowSettings ws;
  // The test below expects a picture of exactly this size, and it has to fit the 1280x720 virtual
  // screen.
  ws.width = 960;
  ws.height = 540;
  auto window = Window::Open(ws, &error);
  if (!window) return 3;
  AppConfig config;
  config.headless = false;
  config.fixedFrameTime = true;  // the same picture however loaded the machine is
  // The run outlasts the picture, which is due at 7.0 s; a limit below that would end it with no
  // file and return 7.
  config.maxSeconds = 7.2;
  Application app(config);
  Random::InitState(5);
  if (!RenderSystem::InstallWindowed(app, window)) return 4;
  app.AddSubsystem(std::make_unique<ScreenshotTaker>(png, 7.0f));

  RenderSettings::Reset();
  RenderSettings::ambientLight = Color(0.54f, 0.59f, 0.72f);
  RenderSettings::ambientGroundColor = Color(0.40f, 0.34f, 0.28f);
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.86f, 0.80f, 0.70f);
  RenderSettings::fogStartDistance = 30.0f;
  RenderSettings::fogEndDistance = 220.0f;
  RenderSettings::skybox = Material::Sky(Color(0.19f, 0.36f, 0.66f), Color(0.88f, 0.82f, 0.71f), Color(0.7f, 0.6f, 0.47f));
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({28, 60, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1.0f, 0.86f, 0.68f);
  light->intensity = 1.1f;
  RenderSettings::sun = light;

  GameObject* gc = GameObject::Create("GameController");
  gc->SetTag("GameController");
  // The ground's top is at y = 0 (centre -0.5, height 1), so a block stands on it when its centre
  // is at half its height.
  Block("Ground", {0, -0.5f, 25}, {70, 1, 90}, Color(0.80f, 0.68f, 0.48f), 0, true);
  const Color stucco[] = {Color(0.86f, 0.74f, 0.58f), Color(0.78f, 0.62f, 0.50f), Color(0.90f, 0.82f, 0.66f)};
  // Centre and height grow together to keep the houses on the ground: on the right, i = 2 gives
  // centre 4.5 and height 9, so the bottom is at 0. Houses 10 deep every 12 units leave gaps of 2,
  // and the right row is shifted by 4.
  for (int i = 0; i < 5; ++i) {
    float z = 8.0f + 12.0f * static_cast<float>(i);
    Block("House", {-14, 3.0f + static_cast<float>(i % 2), z}, {8, 6.0f + 2.0f * static_cast<float>(i % 2), 10},
          stucco[i % 3], 0, false);
    Block("House", {14, 2.5f + static_cast<float>(i % 3), z + 4}, {8, 5.0f + 2.0f * static_cast<float>(i % 3), 10},
          stucco[(i + 1) % 3], 0, false);
  }
  const Color sandbag(0.42f, 0.36f, 0.24f), crate(0.36f, 0.26f, 0.16f);
  Block("Sandbags", {-4, 0.6f, 24}, {3.2f, 1.2f, 1.0f}, sandbag, 10, false);
  Block("Sandbags", {4, 0.6f, 29}, {3.2f, 1.2f, 1.0f}, sandbag, 10, false);
  Block("Crate", {9.5f, 0.65f, 21}, {1.6f, 1.3f, 1.6f}, crate, 10, false);
  Block("Crate", {-9.5f, 0.65f, 32}, {1.6f, 1.3f, 1.6f}, crate, 10, false);
  // Comes after the last Block(), so that all navigation sources exist when the mesh is built, and
  // before the soldiers are created on it.
  GameObject::Create("Navigation")->AddComponent<NavMeshSurface>()->BuildNavMesh();

  // The player on a rooftop behind the camera's eye.
  GameObject* player = GameObject::Create("Player");
  player->SetLayer(11);
  player->transform()->SetPosition({0, 7, -4});
  player->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
  player->AddComponent<game::HealthManager>();
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0.5f, 7.4f, -3.5f});
  camGo->transform()->LookAt(Vector3(0, 0.6f, 27));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 24.0f;
  cam->farClipPlane = 400.0f;

  auto tmpl = Content::LoadTemplate("prefabs/Soldier.json");
  if (!tmpl) return 5;
  // The spots lie at z 34 to 42, beyond the cover at z 21 to 32 as seen from the player at z -4.
  const Vector3 spots[] = {{-5, 0, 36}, {2, 0, 40}, {8, 0, 34}, {-10, 0, 42}};
  for (const Vector3& at : spots) {
    GameObject* go = tmpl->Instantiate(at, Quaternion::Euler(0, 180, 0));
    if (!go) return 6;
    go->GetComponent<game::StateController>()->aimTarget = player->transform();
  }
  app.Run();
  app.Shutdown();
  // Success is judged by the file alone; the other return values tell in the log which step
  // failed.
  return fs::exists(png) ? 0 : 7;
}

// In an ordinary run of the suite the variable is unset and the test skips, so no window is opened
// outside xvfb-run.
TEST(SoldiersInCoverShot, Draw) {
  const char* out = std::getenv("SCOPELINE_AI_SHOT");
  if (!out) GTEST_SKIP() << "run by TheSoldiersShowInCover inside xvfb-run";
  EXPECT_EQ(Draw(out), 0);
}

TEST(SoldiersInCoverShot, TheSoldiersShowInCover) {
  if (!sl::test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = fs::temp_directory_path() / ("scopeline-ai-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path png = dir / "soldiers.png";
  std::string self = fs::read_symlink("/proc/self/exe").string();
  // The variable must stand before XvfbRun(), whose text already names the command to run; the
  // shell hands it on to the child. The filter keeps the child to Draw, as otherwise it would run
  // this test too and start another child.
  std::string cmd = "SCOPELINE_AI_SHOT='" + png.string() + "' " + sl::test::XvfbRun() + "'" + self +
                    "' --gtest_filter=SoldiersInCoverShot.Draw > '" + (dir / "log.txt").string() + "' 2>&1";
  // A failed Draw makes the child exit with a non-zero code. The assertion then leaves before the
  // clean-up, so log.txt stays to be read.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(fs::exists(png)) << "no picture; see " << (dir / "log.txt");
  sl::test::Picture shot;
  ASSERT_TRUE(shot.Load(png));
  EXPECT_EQ(shot.w, 960);
  EXPECT_EQ(shot.h, 540);
  // Every third pixel each way gives 320 x 180 samples; a window of one flat colour would count 1.
  EXPECT_GT(shot.Colours(), 200u) << "a drawn street, not a blank window";
  // Copied even when the size or colour checks above failed, since those do not end the test.
  if (const char* keep = std::getenv("SCOPELINE_KEEP_SHOT")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
