// Explosions in the Game scene, drawn through the player's scope by the OpenGL renderer under
// Xvfb: a barrel set off beside soldiers in the barracks yard, the explosive car of the
// south-west lot going up and burning, and a grenade thrown by the player into the yard. The
// drawing runs in a child copy of this test inside xvfb-run; the pictures must show the orange
// of the fire and the black of the smoke in the scope. SCOPELINE_KEEP_SHOTS=DIR keeps them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotTaker.h"
#include "engine/render/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Boot.h"
#include "game/ai/CarBeng.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/weapon/GrenadeScript.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "tests/integration/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using namespace sl;
using namespace sl::game;

// One windowed run of the Game scene that the scenes below drive from code.
class Driver {
 public:
  Driver(int mission, const fs::path& dir, int width, int height) : dir_(dir) {
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    Paths::SetDataDir((dir / "data").string());
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    std::string error;
    window_ = Window::Open(ws, &error);
    AppConfig config;
    config.headless = false;
    config.fixedFrameTime = true;  // pictures at the same moments however loaded the machine is
    config.seed = 3;
    app_ = std::make_unique<Application>(config);
    BootOptions boot;
    boot.contentDir = SCOPELINE_CONTENT_DIR;
    boot.services.fetchRemoteConfig = false;
    boot.firstScene = "Game";
    boot.mission = mission;
    ok_ = window_ && RenderSystem::InstallWindowed(*app_, window_) && Boot(*app_, boot).ok();
  }
  ~Driver() {
    app_->Shutdown();
    app_.reset();
    PlayerPrefs::Close();
    LevelController_Korvid::runMissionOverride = 0;
  }
  bool ok() const { return ok_; }

  // Frames until the predicate holds or `seconds` of unscaled time have passed; false on time-out.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    float until = Time::unscaledTime + seconds;
    while (Time::unscaledTime < until) {
      app_->Frame();
      if (done()) return true;
    }
    return false;
  }
  void RunFor(float seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // Starts the mission from the opening view and raises the scope at `point`.
  bool PlayAndAim(const Vector3& point) {
    if (!RunUntil([] { return InGame::instance && !InGame::instance->AllSpawnEnemy.empty() && KillCamera::instance(); },
                  10.0f))
      return false;
    RunFor(0.8f);
    KillCamera::instance()->StartGame();
    if (!RunUntil([&] { return (rifle_ = FindObjectOfType<SniperScriptLPFP>()) != nullptr; }, 5.0f)) return false;
    RunFor(1.5f);  // the cut back to first person
    InputScript::Live().PressButton("Fire2");
    Aim(point);
    RunFor(1.2f);
    return true;
  }

  // Turns the rifle's look so that its shot ray points at `point`.
  void Aim(const Vector3& point) {
    Transform* body = rifle_->Parrent.get();
    Transform* pivot = rifle_->Child.get();
    Transform* origin = rifle_->playerShooting ? rifle_->playerShooting->shotOrigin.get() : pivot;
    Vector3 d = point - origin->position();
    float yaw = Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg;
    float pitch = -Mathf::Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
    Quaternion parentYaw = body->parent() ? body->parent()->rotation() : Quaternion::identity;
    rifle_->mouseLook.m_CharacterTargetRot = Quaternion::Inverse(parentYaw) * Quaternion::Euler(0, yaw, 0);
    rifle_->mouseLook.m_CameraTargetRot = Quaternion::Euler(pitch, 0, 0);
  }

  // Pictures at these unscaled delays from now.
  void ShootAt(const std::string& name, const std::vector<float>& delays) {
    for (size_t i = 0; i < delays.size(); ++i)
      app_->AddSubsystem(std::make_unique<ScreenshotTaker>((dir_ / (name + "-" + std::to_string(i) + ".png")).string(),
                                                           Time::unscaledTime + delays[i]));
  }

  // The spawned soldiers still alive, nearest `near` first.
  std::vector<Transform*> Soldiers(const Vector3& near) const {
    std::vector<Transform*> out;
    for (const ObjectRef<Transform>& t : InGame::instance->AllSpawnEnemy)
      if (t && t->GetComponent<EnemyHealth>()) out.push_back(t.get());
    std::sort(out.begin(), out.end(), [&](Transform* a, Transform* b) {
      return Vector3::Distance(a->position(), near) < Vector3::Distance(b->position(), near);
    });
    return out;
  }

 private:
  fs::path dir_;
  std::shared_ptr<Window> window_;
  std::unique_ptr<Application> app_;
  SniperScriptLPFP* rifle_ = nullptr;
  bool ok_ = false;
};

int DrawBarrel(const fs::path& dir, int w, int h) {
  Driver d(1, dir, w, h);
  if (!d.ok()) return 3;
  if (!d.PlayAndAim(Vector3(0, 1, 88))) return 4;
  std::vector<Transform*> soldiers = d.Soldiers(Vector3(0, 0, 88));
  if (soldiers.size() < 2) return 5;
  Vector3 between = (soldiers[0]->position() + soldiers[1]->position()) * 0.5f;
  GameObject* barrel = InGame::instance->Barel->gameObject();
  GameObject* placed = Object::Instantiate(barrel, between + Vector3(1.2f, 0, 0), Quaternion::identity);
  placed->SetActive(true);
  d.Aim(between + Vector3(0, 1, 0));
  d.RunFor(1.5f);
  placed->GetComponent<ExplosiveBarrelScript>()->SetOff();
  // It goes off after its own short delay.
  ObjectRef<GameObject> ref(placed);
  if (!d.RunUntil([&] { return !ref; }, 2.0f)) return 6;
  d.ShootAt("barrel", {0.1f, 0.45f, 1.4f, 3.9f});
  d.RunFor(4.5f);
  return 0;
}

int DrawCar(const fs::path& dir, int w, int h) {
  Driver d(5, dir, w, h);
  if (!d.ok()) return 3;
  d.RunUntil([] { return InGame::instance.get() != nullptr; }, 5.0f);
  CarBeng* car = nullptr;
  for (CarBeng* c : FindObjectsOfType<CarBeng>())
    if (Vector3::Distance(c->transform()->position(), Vector3(-60, 0, -62)) < 2.0f) car = c;
  if (!car) return 5;
  if (!d.PlayAndAim(car->transform()->position() + Vector3(0, 1, 0))) return 4;
  car->SetOff();
  d.ShootAt("car", {0.25f, 0.7f, 3.0f, 8.0f});
  d.RunFor(8.5f);
  return 0;
}

int DrawGrenade(const fs::path& dir, int w, int h) {
  Driver d(1, dir, w, h);
  if (!d.ok()) return 3;
  if (!d.PlayAndAim(Vector3(0, 1, 88))) return 4;
  std::vector<Transform*> soldiers = d.Soldiers(Vector3(0, 0, 88));
  if (soldiers.empty()) return 5;
  // The throw rises a little above the aim, and its strength is the luck of the throw.
  d.Aim(soldiers[0]->position() + Vector3(0, 1, 0));
  d.RunFor(1.0f);
  InputScript::Live().PressButton("Grenade");
  d.RunFor(0.1f);
  InputScript::Live().ReleaseButton("Grenade");
  GrenadeScript* grenade = nullptr;
  if (!d.RunUntil([&] { return (grenade = FindObjectOfType<GrenadeScript>()) != nullptr; }, 2.0f)) return 6;
  ObjectRef<GameObject> ref(grenade->gameObject());
  d.Aim(soldiers[0]->position() + Vector3(0, 1, 0));
  if (!d.RunUntil([&] { return !ref; }, 12.0f)) return 7;
  d.ShootAt("grenade", {0.1f, 0.5f, 1.5f, 4.0f});
  d.RunFor(4.5f);
  return 0;
}

TEST(ExplosionShot, Draw) {
  const char* out = std::getenv("SCOPELINE_EXPLOSION_SHOT");
  const char* which = std::getenv("SCOPELINE_EXPLOSION_KIND");
  if (!out || !which) GTEST_SKIP() << "run by ExplosionShot.ReadsThroughTheScope inside xvfb-run";
  std::string kind = which;
  // SCOPELINE_EXPLOSION_SIZE=WxH draws at another window size.
  int w = 1280, h = 720;
  if (const char* size = std::getenv("SCOPELINE_EXPLOSION_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
  int code = kind == "barrel" ? DrawBarrel(out, w, h) : kind == "car" ? DrawCar(out, w, h) : DrawGrenade(out, w, h);
  EXPECT_EQ(code, 0);
}

// Share of the scope's view that is fire (orange) and smoke (near black): the disc in the middle
// of the screen, inside the vignette.
struct Looks {
  double fire = 0, smoke = 0;
};
Looks Measure(const sl::test::Picture& p) {
  Looks l;
  long n = 0;
  const double cx = p.w / 2.0, cy = p.h / 2.0, r = p.h * 0.4;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
      ++n;
      const unsigned char* c = p.at(x, y);
      if (c[0] > 200 && c[1] > 60 && c[2] < 75) l.fire += 1;  // the sand is as red but bluer
      if (c[0] < 70 && c[1] < 70 && c[2] < 70) l.smoke += 1;
    }
  l.fire /= static_cast<double>(n);
  l.smoke /= static_cast<double>(n);
  return l;
}

TEST(ExplosionShot, ReadsThroughTheScope) {
  if (!sl::test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = fs::temp_directory_path() / ("scopeline-explosion-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  for (const char* kind : {"barrel", "car", "grenade"}) {
    SCOPED_TRACE(kind);
    std::string cmd = "SCOPELINE_EXPLOSION_SHOT='" + dir.string() + "' SCOPELINE_EXPLOSION_KIND=" + kind + " " +
                      sl::test::XvfbRun() + "'" + self + "' --gtest_filter=ExplosionShot.Draw > '" +
                      (dir / (std::string(kind) + ".txt")).string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / (std::string(kind) + ".txt"));
    // 0: the blast, 1: half a second on, 3: seconds later
    sl::test::Picture shots[4];
    for (int i : {0, 1, 3})
      ASSERT_TRUE(shots[i].Load(dir / (std::string(kind) + "-" + std::to_string(i) + ".png"))) << i;
    Looks blast = Measure(shots[0]), burning = Measure(shots[1]), later = Measure(shots[3]);
    std::printf("%s: fire %.4f %.4f, smoke %.4f then %.4f\n", kind, blast.fire, burning.fire, blast.smoke, later.smoke);
    EXPECT_GT(std::max(blast.fire, burning.fire), 0.005) << "orange fire in the scope";
    EXPECT_GT(later.smoke, blast.smoke + 0.02) << "black smoke that lingers";
  }
  if (const char* keep = std::getenv("SCOPELINE_KEEP_SHOTS"))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".png")
        fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
