#pragma once
// A particle emitter drawn as camera-facing quads: bursts (Emit), a steady rate while playing,
// speed in a cone around the object's forward, gravity, drag, and size and colour that move from
// their start to their end value over each particle's life. It simulates in Update, headless too,
// with its own random stream so effects never change the game's random numbers.
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace sl {

enum class ParticlePreset { MuzzleFlash, Sparks, Blood, Dust, Explosion, Fire, Smoke };
enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Renderer {
  SL_OBJECT(ParticleSystem, Renderer)

 public:
  ParticleSystem();

  struct Particle {
    Vector3 position;  // world space, or local when !worldSpace
    Vector3 velocity;  // units per second
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  float duration = 1.0f;         // seconds of emission per play, > 0
  bool looping = false;          // emits again each duration
  bool playOnAwake = true;       // plays when enabled, first or after playing out
  float startLifetime = 1.0f;    // seconds, > 0
  float lifetimeVariation = 0.2f;  // 0..1, fraction a lifetime may be shorter
  float startSpeed = 5.0f;       // units per second
  float speedVariation = 0.3f;   // 0..1, fraction a speed may be lower
  float spread = 25.0f;          // half angle of the emission cone, degrees; 180 for all round
  float shapeRadius = 0.0f;      // particles start within this distance of the object
  float gravity = 0.0f;          // times 9.81 units/s^2 downwards (negative rises)
  float drag = 0.0f;             // fraction of speed lost per second
  float startSize = 0.2f;        // quad size, world units
  float endSize = 0.2f;
  Color startColor = Color::white;
  Color endColor = Color(1, 1, 1, 0);
  float emissionRate = 0.0f;     // particles per second while emitting
  int burstCount = 0;            // particles emitted at once on Play
  int maxParticles = 500;        // the oldest ones are dropped beyond this
  float stretch = 0.0f;          // seconds of motion a quad stretches along (sparks)
  bool worldSpace = true;        // particles stay where they were emitted when the object moves
  ParticleStopAction stopAction = ParticleStopAction::None;  // when played out

  // Starts emitting (restarting the duration); keeps particles alive.
  void Play();
  // Stops emitting; alive particles play out unless cleared.
  void Stop(bool clear = false);
  // Emits n particles at once.
  void Emit(int n);
  void Clear() { particles_.clear(); }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at this fraction of its life.
  float SizeAt(float lifeFraction) const;
  Color ColorAt(float lifeFraction) const;
  // Sets the look and motion of one of the game's effects (keeps playOnAwake and stopAction).
  void ApplyPreset(ParticlePreset preset);
  // A new object at a pose with an emitter of the preset that plays at once and destroys
  // itself when played out (looping presets play until stopped).
  static ParticleSystem* Spawn(ParticlePreset preset, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr);
  // Advances the simulation by dt seconds (Update does this with the frame's time).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;
  bool GetWorldBounds(Bounds& out) const override;
  void Submit(CameraPass& pass) override;

 private:
  float Next01();
  Vector3 EmitDirection();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool played_ = false;
  bool finished_ = false;
  float playTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint64_t rng_ = 0;
};

}  // namespace sl
