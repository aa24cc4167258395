/*
 * Turns a pose's channels into bone rotations and mixes the results. Sample evaluates each used
 * channel with PoseChannel::At at one shared time and fills a PoseSample, with weight 1 for driven
 * bones and 0 for the rest. BlendWith, Overlay and Add then combine such samples in place, and the
 * weights decide which bones each of them touches.
 */
#include "engine/animation/ProceduralPose.h"

#include <cmath>

namespace sl {

namespace {
// Quaternion::Euler (Z, then X, then Y) without its normalisations: the factors are unit already.
Quaternion EulerFast(const Vector3& e) {
  const float h = Mathf::Deg2Rad * 0.5f;
  const Quaternion qx(std::sin(e.x * h), 0.0f, 0.0f, std::cos(e.x * h));
  const Quaternion qy(0.0f, std::sin(e.y * h), 0.0f, std::cos(e.y * h));
  const Quaternion qz(0.0f, 0.0f, std::sin(e.z * h), std::cos(e.z * h));
  return qy * qx * qz;
}
}  // namespace

Vector3 PoseChannel::At(float t) const {
  float w = 0.0f;
  switch (wave) {
    case PoseWave::Constant: return value;
    case PoseWave::Sine: w = Mathf::Sin(2.0f * Mathf::PI * (cycles * t + phase)); break;
    // With settle 0.25 and t 0.1 the weight is 0.6, and past settle it stays 0. The 1e-4 floor
    // keeps the division finite if settle is 0.
    case PoseWave::Pulse: w = Mathf::Max(0.0f, 1.0f - t / Mathf::Max(settle, 1e-4f)); break;
    case PoseWave::Ramp: w = Mathf::SmoothStep(0.0f, 1.0f, t / Mathf::Max(settle, 1e-4f)); break;
  }
  return value + swing * w;
}

void PoseSample::Clear() {
  rotation.fill(Quaternion::identity);
  weight.fill(0.0f);
  hipsOffset = Vector3::zero;
  hipsWeight = 0.0f;
}

void PoseSample::BlendWith(const PoseSample& b, float t) {
  t = Mathf::Clamp01(t);
  if (t <= 0.0f) return;
  for (size_t i = 0; i < rotation.size(); ++i) {
    // Weights 0.5 and 1 at t 0.5 give wa 0.25 and wb 0.5, so the bone turns two thirds of the way
    // to b and ends with weight 0.75.
    float wa = weight[i] * (1.0f - t), wb = b.weight[i] * t;
    float sum = wa + wb;
    if (sum <= 0.0f) {
      weight[i] = 0.0f;
      continue;
    }
    // A bone only one side owns keeps that side's rotation; the weight carries the fade.
    if (weight[i] <= 0.0f) rotation[i] = b.rotation[i];
    else if (b.weight[i] > 0.0f) rotation[i] = Quaternion::Slerp(rotation[i], b.rotation[i], wb / sum);
    weight[i] = sum;
  }
  float wa = hipsWeight * (1.0f - t), wb = b.hipsWeight * t;
  float sum = wa + wb;
  if (sum > 0.0f) {
    if (hipsWeight <= 0.0f) hipsOffset = b.hipsOffset;
    else if (b.hipsWeight > 0.0f) hipsOffset = Vector3::Lerp(hipsOffset, b.hipsOffset, wb / sum);
  }
  // Set even when the sum is 0, so a faded offset stops counting.
  hipsWeight = sum;
}

void PoseSample::Overlay(const PoseSample& over, float w) {
  w = Mathf::Clamp01(w);
  for (size_t i = 0; i < rotation.size(); ++i) {
    float k = over.weight[i] * w;
    if (k <= 0.0f) continue;
    rotation[i] = k >= 1.0f ? over.rotation[i] : Quaternion::Slerp(rotation[i], over.rotation[i], k);
    weight[i] = Mathf::Max(weight[i], k);
  }
  float k = over.hipsWeight * w;
  if (k > 0.0f) {
    hipsOffset = Vector3::Lerp(hipsOffset, over.hipsOffset, k);
    hipsWeight = Mathf::Max(hipsWeight, k);
  }
}

void PoseSample::Add(const PoseSample& over, float w) {
  w = Mathf::Clamp01(w);
  for (size_t i = 0; i < rotation.size(); ++i) {
    float k = over.weight[i] * w;
    if (k <= 0.0f) continue;
    // Multiplied on the right, so the change acts in the bone's own frame, before the rotation
    // already there. Slerp from identity scales it: k 0.5 applies half the turn.
    rotation[i] = rotation[i] * Quaternion::Slerp(Quaternion::identity, over.rotation[i], k);
    weight[i] = Mathf::Max(weight[i], k);
  }
  float k = over.hipsWeight * w;
  if (k > 0.0f) {
    hipsOffset += over.hipsOffset * k;
    hipsWeight = Mathf::Max(hipsWeight, k);
  }
}

ProceduralPose& ProceduralPose::Include(const ProceduralPose& other) {
  // Channels are replaced whole, not merged, so the pose included last wins a shared bone.
  for (size_t i = 0; i < bones.size(); ++i)
    if (other.bones[i].used) bones[i] = other.bones[i];
  if (other.hips.used) hips = other.hips;
  return *this;
}

void ProceduralPose::Sample(float normalizedTime, bool loop, PoseSample& out) const {
  // Looping turns 2.25 into 0.25 and exactly 1 into 0; without looping, 1 stays 1 and holds the
  // end of the pose.
  float t = loop ? normalizedTime - std::floor(normalizedTime) : Mathf::Clamp01(normalizedTime);
  for (size_t i = 0; i < bones.size(); ++i) {
    const PoseChannel& c = bones[i];
    if (!c.used) {
      // Unused bones are written too, so out can be reused without Clear.
      out.rotation[i] = Quaternion::identity;
      out.weight[i] = 0.0f;
      continue;
    }
    out.rotation[i] = EulerFast(c.At(t));
    out.weight[i] = 1.0f;
  }
  if (hips.used) {
    out.hipsOffset = hips.At(t);
    out.hipsWeight = 1.0f;
  } else {
    out.hipsOffset = Vector3::zero;
    out.hipsWeight = 0.0f;
  }
}

}  // namespace sl
