#pragma once
// The rifle's visible bullets; fills itself before its first frame.
#include "game/weapon/ObjectPool.h"

namespace sl::game {

class BulletPoll : public ObjectPool {
  SL_OBJECT(BulletPoll, ObjectPool)

 public:
  static inline ObjectRef<BulletPoll> SharedInstance;  // the live pool of this kind, set when created

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace sl::game
