/*
 * Plays a short pop of a UI element by turning elapsed time into a share of the duration, from
 * which Apply sets scale, fade and height. Play restarts the clock and shows the object, Update
 * advances it, and the object hides itself at the end.
 */
#include "engine/ui/UiFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace sl {

void UiFlash::Reflect(TypeBuilder<UiFlash>& t) {
  t.Field("duration", &UiFlash::duration)
      .Field("startScale", &UiFlash::startScale)
      .Field("endScale", &UiFlash::endScale)
      .Field("popIn", &UiFlash::popIn)
      .Field("fadeFrom", &UiFlash::fadeFrom)
      .Field("rise", &UiFlash::rise)
      .Method("Play", &UiFlash::Play);
}

void UiFlash::Awake() {
  // Play calls this as well, so it can run more than once. The guard keeps home_ from being read
  // again after Apply has moved the element, which would make it climb further with each play.
  if (awake_) return;
  awake_ = true;
  rect_ = GetComponent<RectTransform>();
  group_ = GetComponent<CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<CanvasGroup>();
  if (CanvasGroup* g = group_.get()) g->blocksRaycasts = false;
  if (RectTransform* r = rect_.get()) home_ = r->anchoredPosition;
}

float UiFlash::ScaleAt(float t) const {
  const float in = Mathf::Clamp01(popIn);
  // This also keeps a popIn of 0 away from the division below.
  if (in <= 0.0f || t >= in) return endScale;
  return Mathf::Lerp(startScale, endScale, Mathf::SmoothStep(0.0f, 1.0f, t / in));
}

float UiFlash::AlphaAt(float t) const {
  const float from = Mathf::Clamp01(fadeFrom);
  if (t <= from) return 1.0f;
  if (from >= 1.0f) return t >= 1.0f ? 0.0f : 1.0f;
  // With fadeFrom 0.6, a share of 0.8 gives 1 - 0.2 / 0.4 = 0.5. The line above handles a fadeFrom
  // of 1, where the divisor would be 0.
  return 1.0f - Mathf::Clamp01((t - from) / (1.0f - from));
}

void UiFlash::Play() {
  Awake();
  elapsed_ = 0.0f;
  playing_ = true;
  gameObject()->SetActive(true);
  // Sets the starting look at once, so the end of the previous run does not show until the next
  // Update.
  Apply(0.0f);
}

void UiFlash::Update() {
  if (!playing_) return;
  elapsed_ += Time::unscaledDeltaTime;
  // A duration of 0 or less finishes on the first Update instead of dividing by it.
  const float t = duration > 0.0f ? elapsed_ / duration : 1.0f;
  if (t >= 1.0f) {
    playing_ = false;
    Apply(1.0f);
    gameObject()->SetActive(false);
    return;
  }
  Apply(t);
}

void UiFlash::Apply(float t) {
  const float s = ScaleAt(t);
  transform()->SetLocalScale({s, s, 1.0f});
  if (CanvasGroup* g = group_.get()) g->alpha = AlphaAt(t);
  if (RectTransform* r = rect_.get()) r->anchoredPosition = {home_.x, home_.y + rise * Mathf::Clamp01(t)};
}

}  // namespace sl
