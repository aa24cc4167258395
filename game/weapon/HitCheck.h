#pragma once
// A hit zone on one collider of a character: forwards hits to the character's HealthManager.
// A zone marked Ufo takes no ray damage; only the visible bullet damages it.
#include "game/weapon/HealthManager.h"

namespace sl::game {

class HitCheck : public Component {
  SL_OBJECT(HitCheck, Component)

 public:
  ObjectRef<HealthManager> healthManager;  // the character that owns this zone
  bool Ufo = false;                        // a UFO enemy's zone
  float Damage = 30.0f;                    // damage of a bullet on a UFO zone

  // TakeDamage on healthManager with these values and no origin.
  void HitCallback(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart);
  // TakeDamage on healthManager at this zone's own position (as location and direction), for Damage.
  void HitCallbackUfo();
};

}  // namespace sl::game
