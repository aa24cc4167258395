#pragma once
// The rifle's visible bullet. On a collision it goes back to its pool (unless it touched the
// player, whom it passes through), damages a UFO zone, leaves a blood or surface effect, and
// sets off practice targets, gas tanks, barrels and cars. A bullet that meets nothing goes back
// to the pool after lifeTime seconds.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Template;
}

namespace sl::game {

class BulletScript : public Component {
  SL_OBJECT(BulletScript, Component)

 public:
  std::vector<std::shared_ptr<Template>> bloodImpactPrefabs;     // on objects tagged "Enemy"
  std::vector<std::shared_ptr<Template>> metalImpactPrefabs;     // on "Metal"
  std::vector<std::shared_ptr<Template>> dirtImpactPrefabs;      // on "Dirt"
  std::vector<std::shared_ptr<Template>> concreteImpactPrefabs;  // on "Concrete"
  float lifeTime = 3.0f;  // scaled seconds of flight before it returns unused [Units: s, <= 0: never]

  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void SpawnImpact(const std::vector<std::shared_ptr<Template>>& list, const Collision& collision);
  float launchedAt_ = 0.0f;
};

}  // namespace sl::game
