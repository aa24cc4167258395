/*
 * Runs the HUD from Update: it reads the aim button, switches between scope and normal view,
 * handles shots and reloads, counts the timer down and lets Refresh write the result. Pause,
 * Resume and SetAimSpeed are called by the widgets instead. Pausing works through the global time
 * scale, which stops the ring, the timer and the shooting. References are tested before use, so a
 * partly wired HUD still runs.
 */
#include "game/scenes/HudDemoController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sl {

void HudDemoController::Reflect(TypeBuilder<HudDemoController>& t) {
  // HudDemo::Build binds the widgets by the method names given here, so a rename has to be made in
  // both places.
  t.Field("scope", &HudDemoController::scope)
      .Field("crosshair", &HudDemoController::crosshair)
      .Field("pausePanel", &HudDemoController::pausePanel)
      .Field("readiness", &HudDemoController::readiness)
      .Field("ammoText", &HudDemoController::ammoText)
      .Field("timerText", &HudDemoController::timerText)
      .Field("aimSpeedText", &HudDemoController::aimSpeedText)
      .Field("shotSource", &HudDemoController::shotSource)
      .Field("worldCamera", &HudDemoController::worldCamera)
      .Field("weaponCamera", &HudDemoController::weaponCamera)
      .Field("defaultFov", &HudDemoController::defaultFov)
      .Field("aimFov", &HudDemoController::aimFov)
      .Field("fovSpeed", &HudDemoController::fovSpeed)
      .Field("shotSound", &HudDemoController::shotSound)
      .Field("reloadSound", &HudDemoController::reloadSound)
      .Field("magazine", &HudDemoController::magazine)
      .Field("rounds", &HudDemoController::rounds)
      .Field("timeLeft", &HudDemoController::timeLeft)
      .Method("Pause", &HudDemoController::Pause)
      .Method("Resume", &HudDemoController::Resume)
      .Method("SetAimSpeed", &HudDemoController::SetAimSpeed);
}

void HudDemoController::Pause() {
  if (GameObject* p = pausePanel.get()) p->SetActive(true);
  Time::timeScale = 0.0f;
  AudioListener::SetPause(true);
}

void HudDemoController::Resume() {
  if (GameObject* p = pausePanel.get()) p->SetActive(false);
  // Sets normal speed outright; a different scale in force before the pause is not restored.
  Time::timeScale = 1.0f;
  AudioListener::SetPause(false);
}

void HudDemoController::SetAimSpeed(float value) {
  if (Text* t = aimSpeedText.get()) t->text = "Aim speed " + Str(value);
}

void HudDemoController::Refresh() {
  if (Text* t = ammoText.get()) t->text = Str(rounds) + " / " + Str(magazine);
  if (Text* t = timerText.get()) {
    // Rounds up, so 59.2 seconds show as 01:00 and 00:00 appears only once the time is really up.
    int s = Mathf::CeilToInt(Mathf::Max(0.0f, timeLeft));
    t->text = Format("{0:00}:{1:00}", s / 60, s % 60);
  }
}

void HudDemoController::Update() {
  aiming_ = Input::GetButton("Fire2");
  if (GameObject* s = scope.get()) s->SetActive(aiming_);
  if (GameObject* c = crosshair.get()) c->SetActive(!aiming_);
  // Covers a share of the remaining angle each frame, fast at first and then slowing. Unscaled
  // time keeps the zoom moving during a pause.
  if (Camera* cam = worldCamera.get())
    cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, aiming_ ? aimFov : defaultFov, fovSpeed * Time::unscaledDeltaTime);
  // The rifle disappears while aiming, so it does not cover the scope.
  if (Camera* cam = weaponCamera.get()) cam->SetEnabled(!aiming_);
  if (Image* ring = readiness.get(); ring && ring->fillAmount < 1.0f)
    ring->fillAmount = Mathf::Min(1.0f, ring->fillAmount + Time::deltaTime);

  // The time scale test keeps clicks on the pause panel from firing.
  if (Input::GetMouseButtonUp(0) && rounds > 0 && Time::timeScale > 0.0f) {
    --rounds;
    ++shotsFired;
    if (AudioSource* src = shotSource.get(); src && shotSound) src->PlayOneShot(shotSound);
    if (Image* ring = readiness.get()) ring->fillAmount = 0.0f;
  }
  // Ignored with a full magazine, so no click sounds for nothing.
  if (Input::GetKeyDown(KeyCode::R) && rounds < magazine) {
    rounds = magazine;
    if (AudioSource* src = shotSource.get(); src && reloadSound) src->PlayOneShot(reloadSound, 0.8f);
  }
  timeLeft = Mathf::Max(0.0f, timeLeft - Time::deltaTime);
  Refresh();
}

}  // namespace sl
