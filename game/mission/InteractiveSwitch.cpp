/*
 * Runs one target-practice stage as a small state machine. OnTriggerEnter reacts to the player
 * alone and moves the stage from idle to its minions state, Update polls the targets and goes on
 * to the boss state, and EndStage hides this switch and shows the next one. The trigger stores
 * boss before Update first counts, and Update relies on it to tell the boss from the other
 * targets.
 */
#include "game/mission/InteractiveSwitch.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/TPSBundleTimeTrial.h"
#include "game/weapon/TargetScript.h"

namespace sl::game {

void InteractiveSwitch::Reflect(TypeBuilder<InteractiveSwitch>& t) {
  t.Field("targets", &InteractiveSwitch::targets)
      .Field("startVisible", &InteractiveSwitch::startVisible)
      .Field("nextStage", &InteractiveSwitch::nextStage)
      .Field("levelEnd", &InteractiveSwitch::levelEnd)
      .Field("timeTrial", &InteractiveSwitch::timeTrial)
      .Field("activateSound", &InteractiveSwitch::activateSound)
      .Field("player", &InteractiveSwitch::player)
      .Field("boss", &InteractiveSwitch::boss)
      .Field("minionsDead", &InteractiveSwitch::minionsDead)
      .Field("currentState", &InteractiveSwitch::currentState)
      .Field("timer", &InteractiveSwitch::timer);
}

void InteractiveSwitch::Awake() {
  player = GameObject::FindWithTag("Player");
  ToggleState(kIdle, startVisible);
  GameObject* timerObject = GameObject::Find(kTimerName);
  timer = timerObject ? timerObject->GetComponent<TPSBundleTimeTrial>() : nullptr;
  // ToggleState has just written kIdle, so the level-end state has to be set after it.
  currentState = levelEnd ? kLevelEnd : kIdle;
}

void InteractiveSwitch::ToggleState(int active, bool visible) {
  currentState = active;
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(visible);
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(visible);
}

void InteractiveSwitch::OnTriggerEnter(Collider* other) {
  if (!other || !player || other->gameObject() != player.get()) return;
  TPSBundleTimeTrial* clock = timer.get();
  if (levelEnd) {
    if (clock) clock->EndTimer();
    ToggleState(kIdle, false);
    if (InteractiveSwitch* next = nextStage.get()) next->ToggleState(kIdle, true);
  } else {
    if (timeTrial && clock && !clock->isTimerRunning) clock->StartTimer();
    // Hiding the switch disables its box collider, so walking through it again can't restart the
    // stage while it runs.
    ToggleState(kMinions, false);
    for (auto& ref : targets) {
      TargetScript* target = ref.get();
      if (!target) continue;
      if (target->boss) {
        boss = target;
        target->Kill();
      } else {
        target->Revive();
      }
    }
  }
  AudioSource::PlayClipAtPoint(activateSound, transform()->position() + Vector3::up);
}

void InteractiveSwitch::Update() {
  if (currentState == kMinions) {
    int minions = 0;
    minionsDead = 0;
    for (auto& ref : targets) {
      TargetScript* target = ref.get();
      // The boss is left out of the count: three targets with one boss give two minions, and both
      // must be down. With no minions, 0 < 0 is false and the stage moves on at once.
      if (!target || target == boss.get()) continue;
      ++minions;
      if (target->dead) ++minionsDead;
    }
    if (minionsDead < minions) return;
    if (TargetScript* b = boss.get()) {
      b->Revive();
      currentState = kBoss;
    } else {
      EndStage();
    }
  } else if (currentState == kBoss) {
    TargetScript* b = boss.get();
    if (!b || b->dead) EndStage();
  }
}

void InteractiveSwitch::EndStage() {
  ToggleState(kIdle, false);
  // This puts even a level-end switch into kIdle; OnTriggerEnter tests levelEnd, not currentState,
  // so that switch still ends the run.
  if (InteractiveSwitch* next = nextStage.get()) next->ToggleState(kIdle, true);
}

}  // namespace sl::game
