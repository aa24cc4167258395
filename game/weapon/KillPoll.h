#pragma once
// Kill markers shown over a character on a kill; filled by the level.
#include "game/weapon/ObjectPool.h"

namespace sl::game {

class KillPoll : public ObjectPool {
  SL_OBJECT(KillPoll, ObjectPool)

 public:
  static inline ObjectRef<KillPoll> SharedInstance;  // the live pool of this kind, set when created

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sl::game
