#pragma once
// The red markers at the screen edge towards whoever hit the player: one marker per shooter,
// copied from a template onto the damage canvas, placed on a circle about the screen centre
// in the direction of the shooter (ahead: top, to the right: right, behind: bottom) and turned
// to point outwards, fading out after each hit. A new hit from the same shooter refreshes it.
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sl {
class Image;
class Template;
}  // namespace sl

namespace sl::game {

class DamageDirectionIndicator : public Component {
  SL_OBJECT(DamageDirectionIndicator, Component)

 public:
  ObjectRef<Transform> canvas;          // where the markers go (a screen canvas or a child of one)
  std::shared_ptr<Template> hurtPrefab; // one marker: an Image with a RectTransform, drawn pointing up
  float decayFactor = 0.8f;             // alpha lost per second after a hit [Limit: > 0] [Units: 1/s]
  ObjectRef<Transform> player;          // the view the directions are taken from (the main camera)
  float radius = 380.0f;                // distance of a marker from the screen centre [Units: canvas]

  // Takes the canvas, the marker template, the fade rate and the player's view.
  void Setup(Transform* canvas, std::shared_ptr<Template> hurtPrefab, float decayFactor, Transform* player);
  // Shows (or refreshes at full alpha) the marker of shooter hashId, pointing towards shotOrigin.
  void DrawHurtUI(Transform* shotOrigin, int hashId);

  // Horizontal angle from the view's forward to the direction of a point, degrees in
  // (-180, 180]: positive to the right. 0 when either direction has no horizontal part.
  static float ScreenAngle(const Transform& view, const Vector3& target);
  // The marker of a shooter, or nullptr when it has none.
  GameObject* MarkerOf(int hashId) const;
  // Its alpha now [0, 1] (0 when it has none).
  float AlphaOf(int hashId) const;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Marker {
    ObjectRef<GameObject> object;
    ObjectRef<Transform> source;  // the shooter; its last position is kept once it is gone
    Vector3 lastPosition;
    float alpha = 0.0f;
  };
  void Place(Marker& m);
  std::map<int, Marker> markers_;
};

}  // namespace sl::game
