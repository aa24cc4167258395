/*
 * Turns a flag into one SetDestination call. The flag clears even without an agent or target, so a
 * request is never held over for a later frame.
 */
#include "game/ai/AiCAR_SU.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace sl::game {

void AiCAR_SU::Reflect(TypeBuilder<AiCAR_SU>& t) {
  t.Field("carAi", &AiCAR_SU::carAi).Field("change", &AiCAR_SU::change).Field("target", &AiCAR_SU::target);
}

void AiCAR_SU::Update() {
  if (!change) return;
  NavMeshAgent* agent = carAi.get();
  Transform* to = target.get();
  if (agent && to) agent->SetDestination(to->position());
  change = false;
}

}  // namespace sl::game
