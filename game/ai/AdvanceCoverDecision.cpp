/*
 * Lets a soldier change cover after enough entries of its state, if a random draw allows it. The
 * entry count and the draw live in the soldier's variables, because the asset is shared;
 * OnEnableDecision updates both and Decide reads them.
 */
#include "game/ai/AdvanceCoverDecision.h"

#include "engine/core/Random.h"
#include "game/ai/ClassStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void AdvanceCoverDecision::Reflect(TypeBuilder<AdvanceCoverDecision>& t) {
  t.Field("waitRounds", &AdvanceCoverDecision::waitRounds).Field("targetNear", &AdvanceCoverDecision::targetNear);
}

bool AdvanceCoverDecision::Decide(StateController* controller) {
  // With waitRounds 1 the first entry counts 1 and fails, the second counts 2 and passes. The
  // count restarts even when the draw or the near check then refuses.
  if (waitRounds < controller->variables.waitRounds) {
    controller->variables.waitRounds = 0;
    return controller->variables.advanceCoverDecision && !(targetNear && targetNear->Decide(controller));
  }
  return false;
}

void AdvanceCoverDecision::OnEnableDecision(StateController* controller) {
  controller->variables.waitRounds += 1;
  // A percentage: 30 passes for draws below 0.3, and missing class stats give 0, which never
  // passes.
  float chance = controller->classStats ? static_cast<float>(controller->classStats->changeCoverChance) : 0.0f;
  controller->variables.advanceCoverDecision = Random::value() < chance / 100.0f;
}

}  // namespace sl::game
