#pragma once
// A short pop of a UI element: Play() shows its object, which grows from startScale to
// endScale, rises by `rise`, holds and fades out over `duration`, then hides again. For hit
// markers, call-outs and score pop-ups. It runs on unscaled time, so it reads the same during a
// slow-motion moment. The element's CanvasGroup (added when missing) carries the fade.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"

namespace sl {

class CanvasGroup;
class RectTransform;

class UiFlash : public Component {
  SL_OBJECT(UiFlash, Component)

 public:
  float duration = 0.4f;    // [Units: s, > 0]
  float startScale = 1.3f;  // scale at the start
  float endScale = 1.0f;    // scale from popIn on
  float popIn = 0.15f;      // share of the duration spent growing or shrinking to endScale [0, 1]
  float fadeFrom = 0.6f;    // share of the duration after which it fades out [0, 1]
  float rise = 0.0f;        // climbs this far over the duration [Units: canvas]

  // Starts again from the beginning (also while it is still showing).
  void Play();
  bool playing() const { return playing_; }
  // Its look at a share t of the duration, [0, 1].
  float ScaleAt(float t) const;
  float AlphaAt(float t) const;

  void Awake() override;
  void Update() override;

 private:
  void Apply(float t);
  ObjectRef<RectTransform> rect_;
  ObjectRef<CanvasGroup> group_;
  Vector2 home_;            // the anchored position it rises from
  float elapsed_ = 0.0f;
  bool playing_ = false;
  bool awake_ = false;
};

}  // namespace sl
