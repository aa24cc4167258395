/*
 * Counts from seconds_ down to 0 in Update and closes the run in Finish. Switching the component
 * on only raises pendingBegin_; the next Update turns that into Begin, which resets the clock and
 * freezes the player's controls. frozen_ links the two ends: SetControls(false) fills it, and
 * SetControls(true), from Finish or OnDisable, empties it.
 */
#include "game/mission/StartCountdown.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/mission/TPSBundleTimeTrial.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"

namespace sl::game {

void StartCountdown::Reflect(TypeBuilder<StartCountdown>& t) {
  t.Field("countdown", &StartCountdown::countdown)
      .Field("timeToStart", &StartCountdown::timeToStart)
      .Field("countdownTick", &StartCountdown::countdownTick)
      .Field("startTick", &StartCountdown::startTick)
      .Field("currentTime", &StartCountdown::currentTime)
      .Field("player", &StartCountdown::player)
      .Field("fullAlpha", &StartCountdown::fullAlpha)
      .Field("noAlpha", &StartCountdown::noAlpha)
      .Method("Restart", &StartCountdown::Restart);
}

// Update counts timeToStart itself down, so the configured length is kept in seconds_ for Begin to
// restore on each run.
void StartCountdown::Awake() { seconds_ = timeToStart; }

// The objects of the scene may not all exist yet: the count begins with the next frame step.
void StartCountdown::OnEnable() { pendingBegin_ = true; }

// Switched off in the middle of a count: the player gets the controls back.
void StartCountdown::OnDisable() { SetControls(true); }

void StartCountdown::Begin() {
  timeToStart = seconds_;
  currentTime = static_cast<int>(timeToStart);
  // SetControls(false) searches under player, so this lookup has to come first.
  player = GameObject::FindWithTag("Player");
  SetControls(false);
  fullAlpha = Color(1.0f, 1.0f, 1.0f, 1.0f);
  noAlpha = Color(1.0f, 1.0f, 1.0f, 0.0f);
}

void StartCountdown::SetControls(bool on) {
  if (on) {
    for (auto& c : frozen_)
      if (Component* control = c.get()) control->SetEnabled(true);
    frozen_.clear();
    return;
  }
  GameObject* p = player.get();
  if (!p || !frozen_.empty()) return;  // none, or frozen already by the count being restarted
  std::vector<Component*> controls;
  for (SniperScriptLPFP* rifle : p->GetComponentsInChildren<SniperScriptLPFP>()) controls.push_back(rifle);
  if (auto* shooting = p->GetComponent<PlayerShooting>()) controls.push_back(shooting);
  // Only controls that are on now are switched off and remembered, so one that was already off
  // stays off after the count.
  for (Component* control : controls)
    if (control->enabled()) {
      control->SetEnabled(false);
      frozen_.emplace_back(control);
    }
}

void StartCountdown::Tick(const std::shared_ptr<AudioClip>& clip) const {
  const GameObject* p = player.get();
  AudioSource::PlayClipAtPoint(clip, p ? p->transform()->position() : transform()->position());
}

void StartCountdown::Update() {
  if (pendingBegin_) {
    pendingBegin_ = false;
    Begin();
  }
  // True on the first step of a whole-number length (3.0 against 3), which gives the opening tick.
  if (timeToStart == static_cast<float>(currentTime)) Tick(countdownTick);
  timeToStart -= Time::deltaTime;
  // With currentTime 3, falling to 1.98 makes it 2 and ticks; with currentTime 1, falling below 0
  // makes it 0 and plays startTick.
  if (timeToStart < static_cast<float>(currentTime - 1)) {
    currentTime -= 1;
    Tick(timeToStart > 0.0f ? countdownTick : startTick);
  }
  if (timeToStart <= 0.0f) Finish();
}

void StartCountdown::Finish() {
  SetControls(true);
  if (auto* trial = GetComponent<TPSBundleTimeTrial>()) trial->SetEnabled(true);
  if (Text* t = countdown.get()) t->color = noAlpha;
  SetEnabled(false);
}

void StartCountdown::LateUpdate() {
  Text* t = countdown.get();
  if (!t) return;
  // The part of the current second that has gone by: 3 shown with 2.75 left gives 0.25, a quarter
  // of the way to noAlpha.
  t->color = Color::Lerp(fullAlpha, noAlpha, static_cast<float>(currentTime) - timeToStart);
  t->text = Str(currentTime);
}

void StartCountdown::Restart() {
  if (auto* trial = GetComponent<TPSBundleTimeTrial>()) trial->SetEnabled(false);
  // OnEnable does not run for a component that is already on, so the flag is raised here directly.
  if (enabled()) pendingBegin_ = true;
  else SetEnabled(true);
}

}  // namespace sl::game
