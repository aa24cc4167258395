#pragma once
// A primitive body part of a character (or of a prop it carries), for the renderer to draw and
// for physics to give a collider and, on bones, a rigidbody (kinematic while animated, a free
// ragdoll once made dynamic). The shape sits at `center` in the object's space, turned by
// `rotation`.
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sl {

enum class PrimitiveShape {
  Box,       // size: full extents
  Sphere,    // size: full extents of an ellipsoid (a collider uses size.x as the diameter)
  Capsule,   // along the shape's Y axis: size.x diameter, size.y full height
  Cylinder   // along the shape's Y axis: size.x diameter, size.y height
};

class BodyPart : public Component {
  SL_OBJECT(BodyPart, Component)

 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  Vector3 size = Vector3::one;  // units
  Vector3 center;               // units, in the object's space
  Vector3 rotation;             // Euler degrees of the shape in the object's space
  Color color = Color::white;
  bool collider = true;  // wants a collider (and a rigidbody when it is a bone's own part)
  float mass = 1.0f;     // kilograms, > 0, for the ragdoll
  HumanBodyBones bone = HumanBodyBones::LastBone;  // the bone it belongs to; LastBone for props
};

}  // namespace sl
