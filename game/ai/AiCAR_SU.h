#pragma once
// Sends a car's navigation agent to a target once: whenever `change` is set (by the editor or
// an animation) the agent heads for the target's position of that frame and the flag clears.
#include "engine/core/Component.h"

namespace sl {
class NavMeshAgent;
}

namespace sl::game {

class AiCAR_SU : public Component {
  SL_OBJECT(AiCAR_SU, Component)

 public:
  ObjectRef<NavMeshAgent> carAi;  // the car's agent
  bool change = false;            // send the car on the next frame
  ObjectRef<Transform> target;    // where to

  void Update() override;
};

}  // namespace sl::game
