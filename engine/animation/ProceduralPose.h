#pragma once
// A pose made of per-bone rotations (local Euler offsets from the bind pose) that may swing,
// kick or settle over a state's normalized time, plus an offset of the hips' position.
#include <array>
#include <string>

#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Quaternion.h"

namespace sl {

// How a channel's swing moves over the state's normalized time t.
enum class PoseWave {
  Constant,  // no swing: the channel holds `value`
  Sine,      // value + swing * sin(2 pi (cycles * t + phase))
  Pulse,     // value + swing * (1 - t / settle), then value: a kick that dies away
  Ramp       // value + swing * smoothstep(t / settle): settles into value + swing and holds
};

struct PoseChannel {
  bool used = false;     // the pose drives this bone (unused bones fall through to lower layers)
  Vector3 value;         // degrees (rotations) or units (hips offset)
  Vector3 swing;         // amplitude of the wave, same units
  PoseWave wave = PoseWave::Constant;
  float cycles = 1.0f;   // sine periods per state loop
  float phase = 0.0f;    // sine phase, fraction of a period
  float settle = 1.0f;   // normalized time at which a pulse ends or a ramp arrives, > 0

  // The channel at normalized time t (already wrapped or clamped by the caller).
  Vector3 At(float t) const;
};

// One evaluated pose: a local rotation per bone and how much of the bone the pose owns (0..1).
struct PoseSample {
  std::array<Quaternion, kHumanBoneCount> rotation{};
  std::array<float, kHumanBoneCount> weight{};
  Vector3 hipsOffset;
  float hipsWeight = 0.0f;

  void Clear();
  // Blends b into this with factor t (0: this, 1: b), bone by bone, respecting each side's weight.
  void BlendWith(const PoseSample& b, float t);
  // Lays `over` on top of this with factor `weight` (0..1), only on the bones `over` owns.
  void Overlay(const PoseSample& over, float weight);
  // Adds `over` as a change on top of this (rotations composed, offsets summed), scaled by weight.
  void Add(const PoseSample& over, float weight);
};

class ProceduralPose {
 public:
  std::string name;
  std::array<PoseChannel, kHumanBoneCount> bones{};
  PoseChannel hips;  // position offset of the Hips bone (units)

  PoseChannel& Bone(HumanBodyBones b) { return bones[static_cast<size_t>(b)]; }
  const PoseChannel& Bone(HumanBodyBones b) const { return bones[static_cast<size_t>(b)]; }
  // Copies every used channel of another pose over this one's.
  ProceduralPose& Include(const ProceduralPose& other);

  // Samples at the state's normalized time; looping states wrap it, others clamp it to [0, 1].
  void Sample(float normalizedTime, bool loop, PoseSample& out) const;
};

}  // namespace sl
