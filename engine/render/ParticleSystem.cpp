/*
 * Simulates particles on the CPU and draws each as one quad. Play starts a timed emission;
 * Simulate turns the rate into calls to Emit, ages and moves what is alive, and fires the stop
 * action once nothing is left. Submit and GetWorldBounds then read the same particle list. The
 * list stays ordered from oldest to newest, which the particle limit relies on. Positions and
 * velocities are in world or local space depending on worldSpace, so emission, gravity, bounds and
 * drawing each branch on it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/QualitySettings.h"

namespace sl {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("lifetimeVariation", &ParticleSystem::lifetimeVariation)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("speedVariation", &ParticleSystem::speedVariation)
      .Field("spread", &ParticleSystem::spread)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("stretch", &ParticleSystem::stretch)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Enum("stopAction", &ParticleSystem::stopAction,
            {{"None", ParticleStopAction::None},
             {"Disable", ParticleStopAction::Disable},
             {"Destroy", ParticleStopAction::Destroy}})
      .Method("Play", &ParticleSystem::Play)
      .Method("Emit", &ParticleSystem::Emit);
}

namespace {
std::shared_ptr<Material> ParticleMaterial(BlendMode blend) {
  auto m = Material::Unlit(Color::white, blend);
  m->pattern = SurfacePattern::Radial;
  return m;
}
}  // namespace

ParticleSystem::ParticleSystem() { SetSharedMaterial(ParticleMaterial(BlendMode::Additive)); }

float ParticleSystem::Next01() {
  // A xorshift state of zero would stay zero for good, so zero can mean not seeded yet. Seeding
  // from the instance ID gives emitters with different IDs different streams.
  if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(GetInstanceID()) * 0xBF58476D1CE4E5B9ull);
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits fit a float exactly, so the result can reach 0 but never 1.
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

Vector3 ParticleSystem::EmitDirection() {
  // Uniform over the spherical cap of the spread angle around +Z.
  float cosMax = Mathf::Cos(Mathf::Clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Slices of equal height on a sphere have equal area, so a uniform z is enough for an even
  // spread. At 25 degrees cosMax is about 0.906 and z falls between that and 1.
  float z = 1.0f - Next01() * (1.0f - cosMax);
  float r = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  float phi = Next01() * 2.0f * Mathf::PI;
  return {r * Mathf::Cos(phi), r * Mathf::Sin(phi), z};
}

void ParticleSystem::Play() {
  emitting_ = true;
  played_ = true;
  finished_ = false;
  playTime_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  // With no particles alive, the next Simulate treats a played effect as finished and runs its
  // stop action.
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
  if (n <= 0) return;
  // Local particles start around zero unrotated, because the object's matrix is applied when they
  // are drawn.
  Quaternion rot = worldSpace ? transform()->rotation() : Quaternion::identity;
  Vector3 origin = worldSpace ? transform()->position() : Vector3::zero;
  for (int i = 0; i < n; ++i) {
    Particle p;
    Vector3 dir = EmitDirection();
    p.position = origin + rot * (dir * (shapeRadius * Next01()));
    p.velocity = rot * dir * (startSpeed * (1.0f - Mathf::Clamp01(speedVariation) * Next01()));
    // The floor keeps age / lifetime in Submit from dividing by zero.
    p.lifetime = Mathf::Max(1e-3f, startLifetime * (1.0f - Mathf::Clamp01(lifetimeVariation) * Next01()));
    particles_.push_back(p);
  }
  int limit = Mathf::Max(maxParticles, 0);
  // New particles are at the back, so the oldest go first: 490 alive plus 24 new with a limit of
  // 500 drops the first 14.
  if (static_cast<int>(particles_.size()) > limit)
    particles_.erase(particles_.begin(), particles_.begin() + (static_cast<int>(particles_.size()) - limit));
  finished_ = false;
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) return;
  if (emitting_) {
    playTime_ += dt;
    if (emissionRate > 0.0f) {
      emitDebt_ += emissionRate * QualitySettings::particleScale() * dt;
      // Whole particles are emitted and the fraction is carried over. At 40 per second, scale 1
      // and 60 frames per second the debt grows by 0.67 a frame, which makes two particles every
      // three frames.
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    if (playTime_ >= Mathf::Max(duration, 1e-3f)) {
      if (looping) {
        playTime_ = 0.0f;
        if (burstCount > 0) Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  Vector3 g = Vector3::down * (9.81f * gravity);
  // Local velocities need gravity in local axes, or a tilted object would make its particles fall
  // sideways.
  if (!worldSpace) g = transform()->InverseTransformDirection(g);
  // Drag 3 over 0.1 s keeps 0.7 of the velocity; the clamp stops a long step from reversing it.
  float keep = Mathf::Max(0.0f, 1.0f - drag * dt);
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    // Survivors move down over dead entries in order, so no second list is needed and the oldest
    // stay in front.
    particles_[w++] = p;
  }
  particles_.resize(w);
  // played_ keeps an emitter used only through Emit from running the stop action. finished_ limits
  // it to one run until Play or Emit clears the flag.
  if (played_ && !isPlaying() && !finished_) {
    finished_ = true;
    if (stopAction == ParticleStopAction::Destroy) Object::Destroy(gameObject());
    else if (stopAction == ParticleStopAction::Disable) gameObject()->SetActive(false);
  }
}

// Enabling an effect that was interrupted midway lets it carry on, since played_ is set and
// finished_ is not.
void ParticleSystem::OnEnable() {
  // A played-out effect plays again when shown again (pooled markers are reused this way).
  if (playOnAwake && (!played_ || finished_)) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

float ParticleSystem::SizeAt(float t) const { return Mathf::Lerp(startSize, endSize, t); }
Color ParticleSystem::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

bool ParticleSystem::GetWorldBounds(Bounds& out) const {
  if (particles_.empty()) return false;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  auto world = [&](const Vector3& p) { return worldSpace ? p : m.MultiplyPoint3x4(p); };
  out = Bounds(world(particles_[0].position), Vector3::zero);
  for (const Particle& p : particles_) out.Encapsulate(world(p.position));
  out.Expand(Mathf::Max(startSize, endSize) * 2.0f + stretch * startSpeed);
  return true;
}

void ParticleSystem::Submit(CameraPass& pass) {
  if (particles_.empty()) return;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  pass.BeginBatch(sharedMaterial(), pass.DistanceTo(transform()->position()), this);
  for (const Particle& p : particles_) {
    Vector3 c = worldSpace ? p.position : m.MultiplyPoint3x4(p.position);
    Vector3 v = worldSpace ? p.velocity : m.MultiplyVector(p.velocity);
    float t = p.age / p.lifetime;
    float h = SizeAt(t) * 0.5f;
    Color col = ColorAt(t);
    Vector3 right = pass.right * h, up = pass.up * h;
    if (stretch > 0.0f) {
      // Long along the motion as seen on screen, thin across it.
      Vector3 along = v - pass.forward * Vector3::Dot(v, pass.forward);
      float len = along.magnitude();
      // Motion straight towards or away from the camera leaves no screen direction, so the plain
      // camera-facing square is kept.
      if (len > 1e-4f) {
        // The half length adds half the stretch: a new spark of size 0.06 at speed 9 with stretch
        // 0.035 is 0.06 + 0.315 = 0.375 long.
        up = along / len * (h + len * stretch * 0.5f);
        right = Vector3::Cross(pass.forward, along / len) * h;
      }
    }
    pass.AddQuad(c - right - up, c - right + up, c + right + up, c + right - up, col);
  }
}

// The values set ahead of the switch clear what an earlier preset left, and a case overrides the
// ones it needs. maxParticles is left as it was.
void ParticleSystem::ApplyPreset(ParticlePreset preset) {
  BlendMode blend = BlendMode::Additive;
  lifetimeVariation = 0.3f;
  speedVariation = 0.4f;
  shapeRadius = 0.0f;
  drag = 0.0f;
  stretch = 0.0f;
  emissionRate = 0.0f;
  looping = false;
  worldSpace = true;
  switch (preset) {
    case ParticlePreset::MuzzleFlash:
      duration = 0.05f; startLifetime = 0.06f; startSpeed = 2.0f; spread = 15.0f; gravity = 0.0f;
      startSize = 0.35f; endSize = 0.08f; burstCount = 8;
      startColor = Color(1.0f, 0.92f, 0.6f, 1.0f); endColor = Color(1.0f, 0.55f, 0.1f, 0.0f);
      break;
    case ParticlePreset::Sparks:
      duration = 0.1f; startLifetime = 0.45f; startSpeed = 9.0f; spread = 40.0f; gravity = 1.0f;
      startSize = 0.06f; endSize = 0.03f; burstCount = 24; stretch = 0.035f;
      startColor = Color(1.0f, 0.93f, 0.55f, 1.0f); endColor = Color(1.0f, 0.45f, 0.08f, 0.0f);
      break;
    case ParticlePreset::Blood:
      duration = 0.1f; startLifetime = 0.5f; startSpeed = 3.0f; spread = 45.0f; gravity = 1.0f;
      startSize = 0.14f; endSize = 0.06f; burstCount = 20; blend = BlendMode::Transparent;
      startColor = Color(0.65f, 0.03f, 0.03f, 1.0f); endColor = Color(0.35f, 0.0f, 0.0f, 0.0f);
      break;
    case ParticlePreset::Dust:
      duration = 0.1f; startLifetime = 1.0f; startSpeed = 1.6f; spread = 55.0f; gravity = -0.03f; drag = 2.0f;
      startSize = 0.25f; endSize = 0.9f; burstCount = 14; blend = BlendMode::Transparent;
      startColor = Color(0.78f, 0.68f, 0.52f, 0.7f); endColor = Color(0.78f, 0.70f, 0.56f, 0.0f);
      break;
    case ParticlePreset::Explosion:
      duration = 0.1f; startLifetime = 1.1f; startSpeed = 9.0f; spread = 180.0f; gravity = -0.15f; drag = 3.0f;
      startSize = 1.0f; endSize = 3.2f; burstCount = 60; shapeRadius = 0.5f; blend = BlendMode::Transparent;
      startColor = Color(1.0f, 0.62f, 0.18f, 1.0f); endColor = Color(0.08f, 0.07f, 0.06f, 0.0f);
      break;
    case ParticlePreset::Fire:
      duration = 1.0f; looping = true; emissionRate = 40.0f; startLifetime = 0.7f; startSpeed = 1.3f;
      spread = 15.0f; gravity = -0.4f; startSize = 0.55f; endSize = 0.12f; burstCount = 4; shapeRadius = 0.2f;
      startColor = Color(1.0f, 0.75f, 0.25f, 0.9f); endColor = Color(0.9f, 0.2f, 0.05f, 0.0f);
      break;
    // Lifetimes average 3.4 s, so 12 a second plus 2 per loop settles at about 48 alive at scale
    // 1.
    case ParticlePreset::Smoke:
      duration = 1.0f; looping = true; emissionRate = 12.0f; startLifetime = 4.0f; startSpeed = 1.0f;
      spread = 20.0f; gravity = -0.12f; drag = 0.5f; startSize = 0.7f; endSize = 3.2f; burstCount = 2;
      shapeRadius = 0.3f; blend = BlendMode::Transparent;
      startColor = Color(0.22f, 0.21f, 0.20f, 0.55f); endColor = Color(0.45f, 0.44f, 0.42f, 0.0f);
      break;
  }
  SetSharedMaterial(ParticleMaterial(blend));
}

ParticleSystem* ParticleSystem::Spawn(ParticlePreset preset, const Vector3& position, const Quaternion& rotation,
                                      Transform* parent) {
  GameObject* go = GameObject::Create("Particles", parent);
  go->transform()->SetPositionAndRotation(position, rotation);
  // The object stays inactive while it is set up. Playing earlier would use burstCount 0, and the
  // later activation would find played_ set and skip the preset's burst.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->ApplyPreset(preset);
  ps->stopAction = ParticleStopAction::Destroy;
  go->SetActive(true);
  return ps;
}

}  // namespace sl
