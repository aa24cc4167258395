#pragma once
// Builds a character's body below its object when the object is created: the bones and parts
// of a character template, a drawn shape for every part, and on every bone part a collider on
// the hit layer, a kinematic rigidbody joined to its parent bone (the ragdoll) and a hit zone
// that forwards to the object's health component. The bones in stiffBones (hands, neck) get a
// collider and a hit zone but no body of their own: their colliders ride the nearest bone body
// above, so the ragdoll has fewer bodies to settle. Every object of the body carries the
// character's tag, so what finds a collider by tag (bullets, blasts) finds the character. An
// alien's zones take no ray damage: only the visible bullet hurts them, for ufoDamage a hit
// (ufoHeadDamage on the head). List it before the Animator and the AI so that they find the
// bones. Each template file is read once per run.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl::game {

class CharacterBody : public Component {
  SL_OBJECT(CharacterBody, Component)

 public:
  std::string character;   // template path in the content folder, e.g. "characters/soldier.json"
  // Looks to choose from, one at random per character built (character when empty). They share
  // the template's name, by which a copy of a built character knows its body is there.
  std::vector<std::string> variants;
  int colliderLayer = 12;  // layer of the bone colliders [Limit: 0-31]
  bool hitZones = true;    // a HitCheck on every bone collider
  bool ufoZones = false;   // the zones are an alien's (HitCheck.Ufo)
  float ufoDamage = 30.0f;      // a bullet's damage on an alien's body zone [Limit: >= 0]
  float ufoHeadDamage = 30.0f;  // the same on its head zone [Limit: >= 0]
  float swingLimit = 40.0f;  // ragdoll joints [Units: degrees]
  float twistLimit = 25.0f;  // [Units: degrees]
  // Bones without a ragdoll body of their own, by name.
  std::vector<std::string> stiffBones = {"Neck", "LeftHand", "RightHand"};

  void Awake() override;

 private:
  bool built_ = false;
};

}  // namespace sl::game
