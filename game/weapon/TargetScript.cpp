/*
 * Kill and Revive set the flags and, through PlayClip, a goal of 1 or 0; Update moves down_ toward
 * that goal and tilts the plate from the rest rotation taken in Awake. Other code may simply set
 * isHit, which Update turns into a Kill.
 */
#include "game/weapon/TargetScript.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sl::game {

void TargetScript::Reflect(TypeBuilder<TargetScript>& t) {
  t.Field("isHit", &TargetScript::isHit)
      .Field("dead", &TargetScript::dead)
      .Field("boss", &TargetScript::boss)
      .Field("fallAngle", &TargetScript::fallAngle)
      .Field("fallTime", &TargetScript::fallTime)
      .Field("autoRaise", &TargetScript::autoRaise)
      .Field("raiseDelay", &TargetScript::raiseDelay)
      .Field("audioSource", &TargetScript::audioSource)
      .Field("downSound", &TargetScript::downSound)
      .Field("upSound", &TargetScript::upSound)
      .Method("Kill", &TargetScript::Kill)
      .Method("Revive", &TargetScript::Revive)
      .Method("PlayClip", &TargetScript::PlayClip);
}

void TargetScript::Awake() {
  rest_ = transform()->localRotation();
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void TargetScript::Kill() {
  dead = true;
  isHit = true;
  PlayClip("target_down");
  // Restarts the wait, so a repeated Kill leaves one pending Revive, timed from the latest call.
  CancelInvoke("Revive");
  if (autoRaise) Invoke("Revive", raiseDelay);
}

void TargetScript::Revive() {
  CancelInvoke("Revive");
  dead = false;
  isHit = false;
  PlayClip("target_up");
}

void TargetScript::PlayClip(const std::string& clip) {
  // Asking for the position already aimed at neither moves the plate nor repeats the sound.
  if (clip == "target_down" && goal_ != 1.0f) {
    goal_ = 1.0f;
    Play(downSound);
  } else if (clip == "target_up" && goal_ != 0.0f) {
    goal_ = 0.0f;
    Play(upSound);
  }
}

void TargetScript::Play(const std::shared_ptr<AudioClip>& clip) {
  if (AudioSource* s = audioSource.get(); s && clip) s->PlayOneShot(clip);
}

void TargetScript::Update() {
  if (isHit && !dead) Kill();
  // The min and max below land exactly on the goal, so this exact comparison ends the movement.
  if (down_ == goal_) return;
  float step = fallTime > 0.0f ? Time::deltaTime / fallTime : 1.0f;
  down_ = goal_ > down_ ? std::min(goal_, down_ + step) : std::max(goal_, down_ - step);
  // Falls with gravity's ease-in, rises evenly.
  float shaped = goal_ > 0.5f ? down_ * down_ : down_;
  // Halfway down, 0.5 squared gives 0.25, or 22.5 of 90 degrees; halfway up gives 45.
  transform()->SetLocalRotation(rest_ * Quaternion::Euler(fallAngle * shaped, 0.0f, 0.0f));
}

}  // namespace sl::game
