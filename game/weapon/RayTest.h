#pragma once
// A hovering body: "Vertical" pushes it forward, "Horizontal" turns it, and a ray straight down
// holds it hoverHeight above the ground with a damped spring.
#include "engine/core/Component.h"

namespace sl::game {

class RayTest : public Component {
  SL_OBJECT(RayTest, Component)

 public:
  float moveForce = 1.0f;
  float rotateTorque = 1.0f;
  float hoverHeight = 4.0f;  // [Units: world]
  float hoverForce = 5.0f;
  float hoverDamp = 0.5f;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sl::game
