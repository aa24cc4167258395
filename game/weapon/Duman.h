#pragma once
// A smoke trail: a two-point line along the object's own forward axis that grows from its origin
// at `speed` up to `Distance`, with a sound at activation; the object is destroyed after
// despawnTimer seconds.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class AudioClip;
class AudioSource;
class LineRenderer;
}  // namespace sl

namespace sl::game {

class Duman : public Component {
  SL_OBJECT(Duman, Component)

 public:
  float despawnTimer = 10.0f;                         // seconds from activation to destruction
  std::vector<std::shared_ptr<AudioClip>> impactSounds;  // one is played at activation
  ObjectRef<AudioSource> audioSource;
  ObjectRef<LineRenderer> Line;                       // two points, in the object's space
  Vector3 LineVector;                                 // last end point
  float lineFloat = 0.0f;                             // current length [Units: world]
  float speed = 200.0f;                               // growth [Units: world per second]
  float Distance = 100.0f;                            // maximum length [Units: world]
  float startTime = 0.0f;                             // game time of activation
  bool LineBool = true;                               // the trail grows

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace sl::game
