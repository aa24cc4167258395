#pragma once
// Hit markers shown over a character on a hit that does not kill; filled by the level.
#include "game/weapon/ObjectPool.h"

namespace sl::game {

class HitPoll : public ObjectPool {
  SL_OBJECT(HitPoll, ObjectPool)

 public:
  static inline ObjectRef<HitPoll> SharedInstance;  // the live pool of this kind, set when created

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sl::game
