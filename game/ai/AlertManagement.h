#pragma once
// Hearing of shots: a reported shot is kept until the next once-a-second ping, which tells
// every soldier within alertRadius of it (and, with extra waves, the soldiers around those)
// where the shot came from. A blast is kept apart until the same ping: it is heard within
// blastRadius of where it went off, and the soldiers there come to look.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "game/weapon/ShotHearing.h"

namespace sl::game {

class AlertManagement : public Component, public ShotHearing {
  SL_OBJECT(AlertManagement, Component)

 public:
  float alertRadius = 0.0f;        // [Units: world]
  int extraWaves = 0;              // passes beyond the first [Limit: >= 0]
  LayerMask alertMask = 1 << 12;   // the soldiers' alert layer
  Vector3 current;                 // the pending alert's position
  bool alert = false;              // an alert is pending
  float blastRadius = 90.0f;       // how far off a blast is heard [Units: world]
  Vector3 blastAt;                 // the pending blast: where it went off
  bool blastPending = false;

  static constexpr float kPingPeriod = 1.0f;  // [Units: s]

  // Records a shot at origin; several within one ping collapse into the last.
  void RootAlertNearby(Vector3 origin) override;
  // Records a blast at where; several within one ping collapse into the last.
  void BlastNearby(Vector3 where) override;
  // Spreads the pending alert and blast.
  void PingAlert();
  // One wave: every collider within alertRadius of origin hears target, then passes it on.
  void AlertNearby(const Vector3& origin, const Vector3& target, int wave);
  // The same within another radius.
  void AlertWithin(const Vector3& origin, const Vector3& target, float radius, int wave);

  void Start() override;
};

}  // namespace sl::game
