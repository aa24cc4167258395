/*
 * Answers how the groups above an object affect it by walking from the object to the root on each
 * call. Nothing is cached, so a changed field counts at the next question.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace sl {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Walks the enabled groups from go to the root (stopping after one that ignores its parents).
template <class F>
void ForGroups(const GameObject* go, F&& f) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    // A disabled group is skipped whole: its ignoreParentGroups does not stop the walk either.
    if (!g || !g->enabled()) continue;
    if (!f(*g)) return;
    if (g->ignoreParentGroups) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= Mathf::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) {
    ok = g.interactable;
    // Returning false ends the walk, so a group higher up cannot overwrite the refusal with its
    // own true.
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts;
    return ok;
  });
  return ok;
}

}  // namespace sl
