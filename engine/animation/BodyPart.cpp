/*
 * Describes BodyPart's fields to a TypeBuilder: each member is bound to a text name, and the two
 * enum fields also get a table pairing texts with values. Defaults and units are set in the
 * header.
 */
#include "engine/animation/BodyPart.h"

namespace sl {

void BodyPart::Reflect(TypeBuilder<BodyPart>& t) {
  t.Enum("shape", &BodyPart::shape,
         {{"Box", PrimitiveShape::Box},
          {"Sphere", PrimitiveShape::Sphere},
          {"Capsule", PrimitiveShape::Capsule},
          {"Cylinder", PrimitiveShape::Cylinder}});
  t.Field("size", &BodyPart::size);
  t.Field("center", &BodyPart::center);
  t.Field("rotation", &BodyPart::rotation);
  t.Field("color", &BodyPart::color);
  t.Field("collider", &BodyPart::collider);
  t.Field("mass", &BodyPart::mass);
  // Spells the 17 real bones as HumanBoneName does, but LastBone is "None" here and "" there. A
  // new bone needs an entry in both tables.
  t.Enum("bone", &BodyPart::bone,
         {{"Hips", HumanBodyBones::Hips},
          {"Spine", HumanBodyBones::Spine},
          {"Chest", HumanBodyBones::Chest},
          {"Neck", HumanBodyBones::Neck},
          {"Head", HumanBodyBones::Head},
          {"LeftUpperArm", HumanBodyBones::LeftUpperArm},
          {"LeftLowerArm", HumanBodyBones::LeftLowerArm},
          {"LeftHand", HumanBodyBones::LeftHand},
          {"RightUpperArm", HumanBodyBones::RightUpperArm},
          {"RightLowerArm", HumanBodyBones::RightLowerArm},
          {"RightHand", HumanBodyBones::RightHand},
          {"LeftUpperLeg", HumanBodyBones::LeftUpperLeg},
          {"LeftLowerLeg", HumanBodyBones::LeftLowerLeg},
          {"LeftFoot", HumanBodyBones::LeftFoot},
          {"RightUpperLeg", HumanBodyBones::RightUpperLeg},
          {"RightLowerLeg", HumanBodyBones::RightLowerLeg},
          {"RightFoot", HumanBodyBones::RightFoot},
          {"None", HumanBodyBones::LastBone}});
}

}  // namespace sl
