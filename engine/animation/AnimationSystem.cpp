/*
 * Advances the registered animators once per AfterUpdate call, timed under the "animation"
 * profiler scope. An entry whose animator is gone reads as null; it is skipped, then erased after
 * the loop.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Profiler.h"

#include <algorithm>

#include "engine/animation/Animator.h"


namespace sl {

void AnimationSystem::Add(Animator* animator) {
  // A second entry for the same animator would advance it twice a frame.
  for (const auto& a : animators_)
    if (a.get() == animator) return;
  animators_.emplace_back(animator);
}

int AnimationSystem::animatorCount() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const auto& a) { return a.get() != nullptr; }));
}

void AnimationSystem::AfterUpdate(float dt) {
  static const int kAnimationScope = Profiler::Id("animation");
  ProfileScope scope(kAnimationScope);
  // Animators made during this pass start next frame.
  const size_t n = animators_.size();
  bool dead = false;
  // Indexing stays valid if Advance leads to an Add that reallocates the vector.
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].get();
    if (!a) {
      dead = true;
      continue;
    }
    a->Advance(dt);
  }
  if (dead)
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const auto& a) { return a.get() == nullptr; }),
                     animators_.end());
}

}  // namespace sl
