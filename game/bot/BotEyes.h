#pragma once
// What the bot sees: the rifle's view and shot origin, the enemies still standing with the
// points of their head and chest, whether a point is in the view with a clear line from the
// firing position, whether a friendly character stands in the line of fire, and the screen UI
// (buttons by the call they are bound to; the mission's panels are MissionState). It only reads the
// scene, as a person's eyes read the screen.
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace sl {
class Button;
class Camera;
class Collider;
class Component;
class GameObject;
class Image;
class Transform;
}  // namespace sl

namespace sl::game {

class SniperScriptLPFP;

// One enemy (or, on the range, a standing practice target; or an explosive barrel to shoot).
struct BotTarget {
  ObjectRef<Component> owner;     // its health component, the practice target or the barrel
  ObjectRef<Collider> head;       // absent when it has no head zone
  ObjectRef<Collider> chest;      // the chest zone, else the largest zone of the body; a barrel's shape
  Vector3 position;               // its object's position
  bool practice = false;          // a practice target (taken down by the visible bullet)
  bool bulletOnly = false;        // only the visible bullet hurts it (an alien): the shot must lead it
  bool fleeing = false;           // an alien running for its ship: the mission is lost if it gets there
  bool barrel = false;            // an explosive barrel (set off by the visible bullet)
};

class BotEyes {
 public:
  // The player's rifle: an active one, else one whose object is inactive (a cut away), or nullptr.
  static SniperScriptLPFP* Rifle();
  // Where the shot ray starts; its forward is where the shot goes.
  static Transform* ShotOrigin(SniperScriptLPFP* rifle);
  // The enemies standing now; practice targets when the scene has no enemy at all.
  static std::vector<BotTarget> Targets();
  // The target's component is gone or down (a barrel: set off).
  static bool Down(const BotTarget& t);
  // The centre of a zone's collider (its world bounds).
  static Vector3 ZonePoint(const Collider* zone);
  // A point in front of the camera and inside its view.
  static bool InView(const Camera* camera, const Vector3& point);
  // The first thing a ray from `from` to `point` strikes belongs to the target.
  static bool ClearLine(const Vector3& from, const Vector3& point, const BotTarget& t);
  // The first thing the shot ray strikes is a protected character (a civilian or a police officer).
  static bool FriendlyInLine(const Vector3& from, const Vector3& direction, float range);
  // A protected character still standing has a part within `margin` of the shot line from
  // `from` along `direction` for `length` (the line may drift that far before the shot leaves).
  static bool ProtectedNearLine(const Vector3& from, const Vector3& direction, float length, float margin);
  // A protected character still standing within radius of a point.
  static bool ProtectedNear(const Vector3& point, float radius);
  // A collider is part of the target.
  static bool BelongsTo(const Collider* c, const BotTarget& t);

  // The shown, usable button whose click calls `method` (with this text argument when given).
  static Button* ButtonCalling(const std::string& method, const std::string& argument = "");
  // The same for a call with this flag as its argument.
  static Button* ButtonCallingWith(const std::string& method, bool flag);
  // A text's number ("1500", "3/3" → 3, "" → fallback).
  static int NumberIn(const std::string& text, int fallback);
};

}  // namespace sl::game
