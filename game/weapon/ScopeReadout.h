#pragma once
// What the scope shows beside its picture while the rifle aims: the magnification (next to the
// zoom slider) and, as a rangefinder would, the distance in metres to what the reticle is on
// (the shot's own ray, so it reads what a shot would strike). Hidden at the hip.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class CanvasGroup;
class Text;
}  // namespace sl

namespace sl::game {

class SniperScriptLPFP;

class ScopeReadout : public Component {
  SL_OBJECT(ScopeReadout, Component)

 public:
  ObjectRef<SniperScriptLPFP> rifle;  // whose aim, cameras and shot ray it reads
  ObjectRef<Text> zoomText;           // "2.1×"
  ObjectRef<Text> rangeText;          // "124 m", or "--- m" with nothing in reach
  ObjectRef<CanvasGroup> group;       // shown while aiming

  // How much larger the scope shows things than the hip view: the ratio of the views' widths.
  static float Magnification(float hipFovDegrees, float fovDegrees);
  static std::string ZoomText(float magnification);
  // Metres, rounded; a negative distance is nothing in reach.
  static std::string RangeText(float distance);

  void LateUpdate() override;
};

}  // namespace sl::game
