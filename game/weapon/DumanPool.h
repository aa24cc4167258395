#pragma once
// Smoke trails; fills itself before its first frame.
#include "game/weapon/ObjectPool.h"

namespace sl::game {

class DumanPool : public ObjectPool {
  SL_OBJECT(DumanPool, ObjectPool)

 public:
  static inline ObjectRef<DumanPool> SharedInstance;  // the live pool of this kind, set when created

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace sl::game
