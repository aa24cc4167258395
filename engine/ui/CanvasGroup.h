#pragma once
// Fades a UI subtree and gates its touches: alpha multiplies down the tree; a group that does
// not block raycasts lets touches through to what lies below; a group that is not interactable
// turns its buttons, sliders and toggles off.
#include "engine/core/Component.h"

namespace sl {

class GameObject;

class CanvasGroup : public Component {
  SL_OBJECT(CanvasGroup, Component)

 public:
  float alpha = 1.0f;           // [0, 1]
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // groups above this one are not consulted

  // The product of the enabled groups' alphas from go up to the root (1 without groups).
  static float EffectiveAlpha(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace sl
