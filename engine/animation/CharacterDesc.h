#pragma once
// A character template: the bone layout of a humanoid, the primitive parts on its bones, props
// it carries (a gun in the right hand with a "muzzle" point) and named points, read from JSON
// (content/characters/*.json).
//
// { "name": "Soldier", "controller": "animators/soldier.json", "applyRootMotion": false,
//   "colors": { "uniform": [0.36, 0.4, 0.22] },
//   "bones": { "Hips": [0, 0.95, 0] },                 (local positions; defaults fill the rest)
//   "parts": [ { "bone": "Head", "shape": "sphere", "size": [0.22, 0.22, 0.22], "center": [0, 0.1, 0],
//                "rotation": [0, 0, 0], "color": "skin" | [r, g, b, a], "mass": 4 },
//              { "bone": "Head", "name": "Helmet", ... } ],   (a named part is a child object, no collider)
//   "props": [ { "name": "Gun", "bone": "RightHand", "position": [...], "rotation": [...],
//                "parts": [ {...} ], "points": [ { "name": "muzzle", "position": [...], "rotation": [...] } ] } ],
//   "points": [ { "name": "HealthBarPoint", "bone": "Head", "position": [0, 0.5, 0] } ] }
#include <array>
#include <string>
#include <vector>

#include "engine/animation/BodyPart.h"

namespace sl {

struct CharacterPartDesc {
  std::string name;  // empty: the bone's (or prop's) own part; else a child object of that name
  HumanBodyBones bone = HumanBodyBones::LastBone;
  PrimitiveShape shape = PrimitiveShape::Box;
  Vector3 size = Vector3::one;
  Vector3 center;
  Vector3 rotation;
  Color color = Color::white;
  bool collider = true;
  float mass = 1.0f;
};

struct CharacterPointDesc {
  std::string name;
  HumanBodyBones bone = HumanBodyBones::LastBone;  // for points on bones
  Vector3 position;
  Vector3 rotation;  // Euler degrees
};

struct CharacterPropDesc {
  std::string name;
  HumanBodyBones bone = HumanBodyBones::RightHand;
  Vector3 position;
  Vector3 rotation;
  std::vector<CharacterPartDesc> parts;
  std::vector<CharacterPointDesc> points;
};

class CharacterDesc {
 public:
  std::string name = "Character";
  std::string source;      // the file it came from
  std::string controller;  // controller path for the Animator ("" adds none)
  bool applyRootMotion = false;
  // Local position of each bone in its parent bone (Hips: in the character root).
  std::array<Vector3, kHumanBoneCount> bonePositions = DefaultBonePositions();
  std::vector<CharacterPartDesc> parts;
  std::vector<CharacterPropDesc> props;
  std::vector<CharacterPointDesc> points;

  // A 1.8 unit tall figure standing on y = 0, facing +Z, arms hanging.
  static std::array<Vector3, kHumanBoneCount> DefaultBonePositions();

  // Parses a template; false with a reason naming `source` and the part.
  static bool Parse(const std::string& jsonText, const std::string& source, CharacterDesc& out, std::string* error);
  // Reads a template file; relative paths are inside the content folder.
  static bool LoadFile(const std::string& path, CharacterDesc& out, std::string* error);
};

}  // namespace sl
