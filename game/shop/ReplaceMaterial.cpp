/*
 * Picks one material at random for the object's renderer, then switches the component off.
 */
#include "game/shop/ReplaceMaterial.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace sl::game {

void ReplaceMaterial::Reflect(TypeBuilder<ReplaceMaterial>& t) { t.Field("Replace", &ReplaceMaterial::Replace); }

void ReplaceMaterial::OnEnable() {
  Renderer* r = GetComponent<Renderer>();
  if (!r || Replace.empty()) {
    Debug::LogWarning("ReplaceMaterial on " + gameObject()->name() + ": " +
                      (r ? "no materials to choose from" : "no renderer"));
  } else {
    // The upper bound is exclusive, so a list of three draws index 0, 1 or 2.
    r->SetSharedMaterial(Replace[static_cast<size_t>(Random::Range(0, static_cast<int>(Replace.size())))]);
  }
  // Runs on the warning path too, so an incomplete set-up is not reported again at each
  // activation.
  SetEnabled(false);
}

}  // namespace sl::game
