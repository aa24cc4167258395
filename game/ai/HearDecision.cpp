/*
 * Answers whether a character has heard something: a pending alert flag wins, otherwise the first
 * collider found is compared with a remembered position.
 */
#include "game/ai/HearDecision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/StateController.h"

namespace sl::game {

void HearDecision::Reflect(TypeBuilder<HearDecision>& t) {
  t.Field("lastPos", &HearDecision::lastPos).Field("currentPos", &HearDecision::currentPos);
}

bool HearDecision::Decide(StateController* controller) {
  if (controller->variables.hearAlert) {
    // Cleared on reading, so one alert gives one true answer.
    controller->variables.hearAlert = false;
    return true;
  }
  return CheckTargetsInRadius(controller, controller->perceptionRadius,
                              [this](StateController* c, bool has, const std::vector<Collider*>& targets) {
                                return MyHandleTargets(c, has, targets);
                              });
}

void HearDecision::OnEnableDecision(StateController*) {
  lastPos = Vector3::positiveInfinity;
  currentPos = Vector3::positiveInfinity;
}

bool HearDecision::MyHandleTargets(StateController* controller, bool hasTargets, const std::vector<Collider*>& targets) {
  if (!hasTargets) return false;
  currentPos = targets[0]->transform()->position();
  // An infinite lastPos means nothing is stored yet, so the first sighting only records. With (1,
  // 0, 0) stored and the target at (2, 0, 0), this returns true and lastPos stays (1, 0, 0).
  if (!lastPos.IsInfinite() && lastPos != currentPos) {
    controller->personalTarget = currentPos;
    return true;
  }
  lastPos = currentPos;
  return false;
}

}  // namespace sl::game
