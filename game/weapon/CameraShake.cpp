/*
 * shakecamera() and Jolt() only set the shared state; Update does the moving, placing the
 * transform at a random offset from its rest position while shakeDuration is positive. The first
 * frame after that restores the rest position and clears the flag. OnEnable records the rest
 * position, so camTransform has to be set by then.
 */
#include "game/weapon/CameraShake.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace sl::game {

void CameraShake::Reflect(TypeBuilder<CameraShake>& t) {
  t.Field("camTransform", &CameraShake::camTransform)
      .Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .Field("decreaseFactor", &CameraShake::decreaseFactor)
      .Field("shaketrue", &CameraShake::shaketrue)
      .Field("originalPos", &CameraShake::originalPos)
      .Method("shakecamera", &CameraShake::shakecamera);
}

void CameraShake::Awake() {
  if (!camTransform) camTransform = transform();
}

void CameraShake::OnEnable() {
  if (Transform* t = camTransform.get()) originalPos = t->localPosition();
}

void CameraShake::shakecamera() {
  shakeAmount = Random::Range(kMinAmount, kMaxAmount);
  shaketrue = true;
}

void CameraShake::Jolt(float amount, float seconds) {
  if (amount <= 0.0f || seconds <= 0.0f) return;
  // A finished jolt leaves shakeDuration at 1, so it counts as time remaining only while shaketrue
  // is set.
  float running = shaketrue ? shakeDuration : 0.0f;
  shakeAmount = shaketrue ? std::max(shakeAmount, amount) : amount;
  // Update drains the duration decreaseFactor times faster than real time, so 0.8 s at factor 6 is
  // stored as 4.8.
  shakeDuration = std::max(running, seconds * decreaseFactor);
  shaketrue = true;
}

void CameraShake::Update() {
  Transform* t = camTransform.get();
  if (!shaketrue || !t) return;
  if (shakeDuration > 0.0f) {
    t->SetLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
    shakeDuration -= Time::deltaTime * decreaseFactor;
  } else {
    // Preloads the next shakecamera(), which sets no duration itself.
    shakeDuration = 1.0f;
    t->SetLocalPosition(originalPos);
    shaketrue = false;
  }
}

}  // namespace sl::game
