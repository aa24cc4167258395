#pragma once
// The scene's cover spots: scanned once from the objects on the cover layers, a dozen standing
// spots on the navigation mesh around each, and per request the nearest spot that hides the
// soldier from where it believes the player is.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class StateController;

class CoverLookup : public Component {
  SL_OBJECT(CoverLookup, Component)

 public:
  std::vector<std::vector<Vector3>> allCoverSpots;  // spots of each cover object, same order as covers
  std::vector<ObjectRef<GameObject>> covers;        // the cover objects, in scan order
  std::vector<int> coverHashCodes;                  // identity of each cover object
  std::map<float, Vector3> filteredSpots;           // squared distance to the soldier -> spot, per request
  bool scanned = false;                             // Setup has run

  // Scans the objects on coverMask and computes their spots; once per scene.
  void Setup(LayerMask coverMask);
  // Every active object whose layer is in layerMask, in the scene's order.
  static std::vector<GameObject*> GetObjectsInLayerMask(LayerMask layerMask);
  // The spots around one cover object (from each collider on the object itself).
  static std::vector<Vector3> GetSpots(GameObject* go, LayerMask obstacleMask);
  // The twelve candidates around a footprint given its centre and half-size vectors: the four
  // face middles and two points near each corner on every face.
  static std::vector<Vector3> CandidatePoints(const Vector3& center, const Vector3& fwd, const Vector3& side);
  // Appends the navigation mesh point nearest to naivePoint within range, if there is one.
  static void ProcessPoint(std::vector<Vector3>& ls, const Vector3& naivePoint, float range);

  // [identity of the best cover or -1, its squared distance or infinity]; fills filteredSpots.
  std::pair<int, float> FilterSpots(StateController* controller);
  // The same for a soldier at `soldier` believing the player at `target`, seeing viewRadius
  // far in a viewAngle cone, last in the cover with identity lastCover.
  std::pair<int, float> FilterSpots(const Vector3& soldier, const Vector3& target, float viewRadius,
                                    float viewAngle, int lastCover, LayerMask coverMask);
  // [identity of the cover, the spot]; [-1, unknown] when no spot qualifies.
  std::pair<int, Vector3> GetBestCoverSpot(StateController* controller);
  std::pair<int, Vector3> GetBestCoverSpot(const Vector3& soldier, const Vector3& target, float viewRadius,
                                           float viewAngle, int lastCover, LayerMask coverMask);
  // True when target lies within angle degrees of the way from origin to spot and no farther
  // than the spot: reaching the spot would mean walking past the player.
  static bool TargetInPath(const Vector3& origin, const Vector3& spot, const Vector3& target, float angle);
};

}  // namespace sl::game
