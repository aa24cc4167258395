/*
 * Schedules the destruction of its own object at Start, with lifeTime as the delay.
 */
#include "game/ai/DestroyAfter.h"

#include "engine/core/GameObject.h"

namespace sl::game {

void DestroyAfter::Reflect(TypeBuilder<DestroyAfter>& t) { t.Field("lifeTime", &DestroyAfter::lifeTime); }

void DestroyAfter::Start() { Object::Destroy(gameObject(), lifeTime); }

}  // namespace sl::game
