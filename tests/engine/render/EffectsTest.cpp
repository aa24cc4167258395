/*
 * Runs particle systems, line renderers and blob shadows without a window and checks both their
 * simulation and the vertices they produce. Time moves either through the application's frames or
 * through direct Simulate calls with a chosen step. For geometry, a test fills a hand-made
 * CameraPass through Submit and inspects the vertices added to it. Quality level and the game's
 * random stream are global, so the tests touching them seed or restore them.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

using namespace sl;

namespace {

// The application is a member, so each test gets a fresh one and its objects do not carry over.
struct EffectsTest : ::testing::Test {
  Application app;

  // A pass for a camera at the origin looking along +Z.
  static CameraPass Pass() {
    CameraPass p;
    p.position = Vector3::zero;
    p.forward = Vector3::forward;
    p.right = Vector3::right;
    p.up = Vector3::up;
    return p;
  }
  // Stop(true) also clears the particles, so a test starts from an empty, idle system and can set
  // the fields before it calls Play or Emit.
  ParticleSystem* Emitter(const Vector3& pos = Vector3::zero) {
    GameObject* go = GameObject::Create("Emitter");
    go->transform()->SetPosition(pos);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(true);
    return ps;
  }
};

TEST_F(EffectsTest, ParticlesLiveTheirLifetimeThenThePlayEnds) {
  ParticleSystem* ps = Emitter();
  ps->startLifetime = 0.5f;
  // Without variation the ten particles die together, which makes the counts exact. At 0.25 s the
  // 0.2 s emission is over but the particles are only halfway through their 0.5 s; at 0.55 s they
  // are gone.
  ps->lifetimeVariation = 0.0f;
  ps->duration = 0.2f;
  ps->burstCount = 10;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->isEmitting());
  app.RunFor(0.25f);
  EXPECT_FALSE(ps->isEmitting());  // a one-shot stops emitting after its duration
  EXPECT_TRUE(ps->isPlaying());    // but its particles still fly
  EXPECT_EQ(ps->particleCount(), 10);
  app.RunFor(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, EmissionRateAndTheParticleCap) {
  ParticleSystem* ps = Emitter();
  ps->emissionRate = 30.0f;
  // A lifetime of 10 s outlasts the test, so the count changes only through emission and the cap.
  // One second at 30 per second gives 30, with one particle of slack for frame timing.
  ps->startLifetime = 10.0f;
  ps->duration = 5.0f;
  ps->Play();
  app.RunFor(1.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->Stop();
  app.RunFor(0.5f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);  // stopped: no new ones, the old ones live on
  ps->maxParticles = 40;
  // 30 living particles plus 25 new ones make 55, so the cap of 40 pushes out 15. New particles
  // join at the back of the list, which leaves the older ones at the front.
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 40);
  // The oldest go first: the newest particles are the youngest.
  EXPECT_FLOAT_EQ(ps->particles().back().age, 0.0f);
  EXPECT_GT(ps->particles().front().age, 0.0f);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, GravityDragAndSpread) {
  ParticleSystem* ps = Emitter({0, 10, 0});
  ps->gravity = 1.0f;
  ps->startSpeed = 0.0f;
  ps->startLifetime = 5.0f;
  ps->Emit(1);
  // A hundred steps of 0.01 s make one second of free fall, 0.5 * 9.81 = 4.9 units. Stepping adds
  // an error of about 0.05, which the tolerance of 0.1 covers. The gravity field is a multiplier
  // of 9.81, not an acceleration.
  for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
  EXPECT_NEAR(ps->particles()[0].position.y, 10.0f - 0.5f * 9.81f, 0.1f);

  ps->Stop(true);
  ps->gravity = 0.0f;
  ps->startSpeed = 10.0f;
  ps->speedVariation = 0.0f;
  ps->spread = 20.0f;
  // The spread is a cone around the emitter's forward, so turning the emitter to +X makes the
  // angle to Vector3::right the one to bound.
  ps->transform()->SetForward(Vector3::right);
  ps->Emit(200);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(p.velocity.magnitude(), 10.0f, 1e-3f);
    EXPECT_LE(Vector3::Angle(p.velocity, Vector3::right), 20.01f);
  }
  ps->drag = 0.5f;
  // Drag takes a linear share per step: 10 * (1 - 0.5 * 1) = 5. The step size matters here, as two
  // steps of 0.5 s would leave 10 * 0.75 * 0.75 = 5.6.
  ps->Simulate(1.0f);
  EXPECT_NEAR(ps->particles()[0].velocity.magnitude(), 5.0f, 1e-3f);
}

TEST_F(EffectsTest, ParticlesLeaveTheGameRandomStreamAlone) {
  Random::InitState(7);
  float a = Random::value();
  // Seeding again rewinds the stream to where a was drawn. If the explosion took even one number
  // from it, the value read at the end would be a later one.
  Random::InitState(7);
  ParticleSystem* ps = Emitter();
  ps->ApplyPreset(ParticlePreset::Explosion);
  ps->Play();
  app.RunFor(0.5f);
  EXPECT_FLOAT_EQ(Random::value(), a);
}

TEST_F(EffectsTest, EveryPresetPlaysAndEndsOnceStopped) {
  for (ParticlePreset p : {ParticlePreset::MuzzleFlash, ParticlePreset::Sparks, ParticlePreset::Blood,
                           ParticlePreset::Dust, ParticlePreset::Explosion, ParticlePreset::Fire,
                           ParticlePreset::Smoke}) {
    SCOPED_TRACE(static_cast<int>(p));
    // A spawned effect destroys its own object, so it is held through an ObjectRef, which turns
    // false when that happens. A raw pointer would dangle by the last check.
    ObjectRef<ParticleSystem> ps = ParticleSystem::Spawn(p, {0, 1, 5}, Quaternion::identity);
    app.RunFor(0.05f);
    ASSERT_TRUE(ps);
    EXPECT_GT(ps->particleCount(), 0);
    // Effects that emit steadily would not end by themselves; after Stop the remaining particles
    // only have to live out their time, for which the 8 s leave room.
    ps->Stop();
    app.RunFor(8.0f);
    EXPECT_FALSE(ps) << "a spawned effect destroys itself once played out";
  }
}

TEST_F(EffectsTest, AHiddenPlayedOutEffectPlaysAgainWhenShownAgain) {
  // A pooled marker: a burst that hides its object when done, then is shown again for reuse.
  GameObject* go = GameObject::Create("Marker");
  // Hidden before the component is added, so the burst does not start until the fields below are
  // set and the object is shown.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->burstCount = 5;
  ps->duration = 0.1f;
  ps->startLifetime = 0.2f;
  ps->stopAction = ParticleStopAction::Disable;
  // The second pass is the one that matters: showing the object again must start a new burst of 5
  // after the first has ended.
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    go->SetActive(true);
    app.Frame();
    EXPECT_EQ(ps->particleCount(), 5);
    app.RunFor(0.5f);
    EXPECT_FALSE(go->activeSelf()) << "played out, the marker hides itself";
  }
  // Shown again while still playing, it goes on with the particles it has.
  go->SetActive(true);
  app.Frame();
  go->SetActive(false);
  // Hiding and showing midway must neither clear the particles nor fire a second burst, so the
  // count stays 5 rather than 0 or 10.
  go->SetActive(true);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(EffectsTest, ParticleQuadsFaceTheCameraWithColourOverLife) {
  ParticleSystem* ps = Emitter({0, 0, 10});
  ps->startSpeed = 0.0f;
  ps->startLifetime = 1.0f;
  ps->lifetimeVariation = 0.0f;
  ps->startSize = 1.0f;
  ps->endSize = 3.0f;
  ps->startColor = Color(1, 0, 0, 1);
  ps->endColor = Color(0, 0, 1, 0);
  ps->Emit(1);
  // Half of the 1 s lifetime puts the particle midway between start and end: size (1 + 3) / 2 = 2,
  // and red fading to transparent blue gives (0.5, 0, 0.5, 0.5).
  ps->Simulate(0.5f);
  CameraPass pass = Pass();
  ps->Submit(pass);
  ASSERT_EQ(pass.batches.size(), 1u);
  // One particle is a quad made of two triangles with no shared vertices, hence six.
  ASSERT_EQ(pass.vertices.size(), 6u);
  for (const DynamicVertex& v : pass.vertices) {
    EXPECT_NEAR(v.position.z, 10.0f, 1e-5f);  // in the camera's view plane
    EXPECT_NEAR(Mathf::Abs(v.position.x), 1.0f, 1e-4f);  // half of size 2 at mid-life
    EXPECT_EQ(v.color, Color(0.5f, 0, 0.5f, 0.5f));
  }
}

// The object's pose varies while the line's own points stay the same, so expectedEnd shows only
// the effect of useWorldSpace.
struct LineCase {
  const char* name;
  bool worldSpace;
  Vector3 parentPos, parentEuler;
  Vector3 expectedEnd;  // world position of the local point (0, 0, 10)
};

TEST_F(EffectsTest, LinePointsInLocalOrWorldSpace) {
  const LineCase cases[] = {
      {"world space ignores the object", true, {5, 0, 0}, {0, 90, 0}, {0, 0, 10}},
      {"local space moves with it", false, {5, 0, 0}, {0, 0, 0}, {5, 0, 10}},
      {"local space turns with it", false, {5, 1, 0}, {0, 90, 0}, {15, 1, 0}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Laser");
    go->transform()->SetPosition(c.parentPos);
    go->transform()->SetEulerAngles(c.parentEuler);
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = c.worldSpace;
    line->SetPositions({{0, 0, 0}, {0, 0, 10}});
    auto w = line->WorldPositions();
    ASSERT_EQ(w.size(), 2u);
    // In the last case the 90 degree yaw turns local +Z into world +X, so (0, 0, 10) becomes (10,
    // 0, 0) and the object's position (5, 1, 0) moves it to (15, 1, 0).
    EXPECT_LT(Vector3::Distance(w[1], c.expectedEnd), 1e-4f);
    Object::DestroyImmediate(go);
  }
}

TEST_F(EffectsTest, LineStripHasItsWidthAcrossTheView) {
  GameObject* go = GameObject::Create("Tracer");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{-5, 0, 10}, {0, 0, 10}, {5, 2, 20}});
  // The width is spread by point index, not by length: the middle of three points gets 0.4
  // although the second segment is more than twice as long as the first.
  line->SetWidth(0.2f, 0.6f);
  CameraPass pass = Pass();
  line->Submit(pass);
  ASSERT_EQ(pass.vertices.size(), 12u);  // one quad per segment
  // First segment along +X seen from the origin: its sides are 0.2 apart at the start and
  // 0.4 apart at the middle point, straight across the segment.
  const auto& v = pass.vertices;
  EXPECT_NEAR(Vector3::Distance(v[0].position, v[1].position), 0.2f, 1e-4f);
  // Within a segment's six vertices, 0 and 1 are the two sides at its start, 2 and 5 the two sides
  // at its end.
  EXPECT_NEAR(Vector3::Distance(v[2].position, v[5].position), 0.4f, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(v[1].position - v[0].position, Vector3::right), 0.0f, 1e-4f);

  // Growing the list fills the new places with the last point, so index 4 repeats (5, 2, 20).
  line->SetPositionCount(5);
  EXPECT_EQ(line->GetPosition(4), Vector3(5, 2, 20));
  line->SetPosition(9, Vector3::one);  // out of range: ignored
  line->SetPositionCount(1);
  // Submit appends to the pass, so the twelve vertices from before must go first. A single point
  // has no segment and adds nothing.
  pass.Clear();
  line->Submit(pass);
  EXPECT_TRUE(pass.vertices.empty());
}

TEST_F(EffectsTest, BlobShadowLiesOnTheGroundAndFadesWithHeight) {
  GameObject* go = GameObject::Create("Soldier");
  auto* shadow = go->AddComponent<BlobShadow>();
  shadow->groundHeight = 0.5f;
  shadow->fadeHeight = 4.0f;
  shadow->opacity = 0.8f;
  // Starts above any possible alpha, so the first height passes the falling check too.
  float lastAlpha = 2.0f;
  for (float h : {0.0f, 1.0f, 3.0f}) {
    go->transform()->SetPosition({2, 0.5f + h, 7});
    CameraPass pass = Pass();
    shadow->Submit(pass);
    ASSERT_EQ(pass.vertices.size(), 6u);
    for (const DynamicVertex& v : pass.vertices) {
      // The quad floats 0.02 above the ground height of 0.5, whatever the height of the object.
      EXPECT_NEAR(v.position.y, 0.52f, 1e-4f);
      EXPECT_LT(Mathf::Abs(v.position.x - 2.0f), shadow->size);
      EXPECT_LT(Mathf::Abs(v.position.z - 7.0f), shadow->size);
    }
    EXPECT_LT(pass.vertices[0].color.a, lastAlpha);
    lastAlpha = pass.vertices[0].color.a;
  }
  // At height 3 of a fade height of 4 a quarter of the opacity is left: 0.8 * 0.25 = 0.2.
  EXPECT_NEAR(lastAlpha, 0.8f * 0.25f, 1e-4f);
  // A y of 5 is 4.5 above the ground, past the fade height, so no quad is submitted.
  go->transform()->SetPosition({2, 5, 7});
  CameraPass pass = Pass();
  shadow->Submit(pass);
  EXPECT_TRUE(pass.vertices.empty());
}

TEST_F(EffectsTest, LowQualityDropsBlobShadowsAndHalvesSteadyEmission) {
  // The quality level is static. Resetting it in a destructor puts it back to 1 however the test
  // body ends.
  struct Restore {
    ~Restore() { QualitySettings::SetQualityLevel(1); }
  } restore;
  QualitySettings::SetQualityLevel(7);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);  // clamped to the highest level
  QualitySettings::SetQualityLevel(-3);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

  GameObject* go = GameObject::Create("Soldier");
  auto* shadow = go->AddComponent<BlobShadow>();
  CameraPass pass = Pass();
  shadow->Submit(pass);
  EXPECT_TRUE(pass.vertices.empty());

  ParticleSystem* ps = Emitter();
  ps->emissionRate = 40.0f;
  ps->startLifetime = 10.0f;
  ps->duration = 5.0f;
  ps->Play();
  app.RunFor(1.0f);
  // At 40 per second one second would give 40 particles; the lowest level halves the rate to 20.
  EXPECT_NEAR(ps->particleCount(), 20, 1);

  QualitySettings::SetQualityLevel(1);
  pass = Pass();
  // The same component draws again, so the level is looked up on Submit and not stored when the
  // shadow is made.
  shadow->Submit(pass);
  EXPECT_EQ(pass.vertices.size(), 6u);
}

}  // namespace
