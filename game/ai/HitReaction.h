#pragma once
// The hit layer of a character's animator: a wound flinches, a death plays dead, each only
// while the layer rests in "No hit".
#include "engine/animation/Animator.h"

namespace sl::game {

// The animator layer that plays hits on every character.
inline constexpr int kHitLayer = 3;

inline void PlayHitReaction(Animator* a, bool lethal) {
  if (!a || a->layerCount() <= kHitLayer || a->IsInTransition(kHitLayer) ||
      !a->GetCurrentAnimatorStateInfo(kHitLayer).IsName("No hit"))
    return;
  if (lethal) a->SetBool("Dead", true);
  else a->SetTrigger("Hit");
}

}  // namespace sl::game
