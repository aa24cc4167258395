#pragma once
// The base of everything that takes damage. Receivers override TakeDamage; the base ignores it.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace sl::game {

class HealthManager : public Component {
  SL_OBJECT(HealthManager, Component)

 public:
  // One hit: where, which way, how much, on which collider and by whom.
  class DamageInfo : public Object {
   public:
    DamageInfo(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
               GameObject* origin);
    Vector3 location;                 // world point of the hit
    Vector3 direction;                // direction the damage travels
    float damage = 0.0f;              // health to remove before the receiver's multipliers
    ObjectRef<Collider> bodyPart;     // the struck collider; absent when none
    ObjectRef<GameObject> origin;     // the attacker; absent for the player's shots
  };

  bool Run = false;       // running flag of the UFO path walker
  bool RunUfo = false;    // set while a UFO alien reacts to a hit
  bool Qorxmaq = false;   // hits on this character frighten the civilians
  bool dead = false;      // the owner is dead

  // Applies one hit. bodyPart and origin may be nullptr.
  virtual void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                          GameObject* origin);
  // Receiver of the named message "HitCallback": TakeDamage with the record's five values.
  void HitCallback(DamageInfo* damageInfo);
};

}  // namespace sl::game
