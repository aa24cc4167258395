/*
 * Draws a trail by moving point 1 of a line out along local z while point 0 stays at the origin.
 * OnEnable starts the clock from which Update derives the length, schedules the destruction and
 * plays a randomly picked sound. OnDisable collapses both points, so no trail length is left on
 * the line.
 */
#include "game/weapon/Duman.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace sl::game {

void Duman::Reflect(TypeBuilder<Duman>& t) {
  t.Field("despawnTimer", &Duman::despawnTimer)
      .Field("impactSounds", &Duman::impactSounds)
      .Field("audioSource", &Duman::audioSource)
      .Field("Line", &Duman::Line)
      .Field("LineVector", &Duman::LineVector)
      .Field("lineFloat", &Duman::lineFloat)
      .Field("speed", &Duman::speed)
      .Field("Distance", &Duman::Distance)
      .Field("startTime", &Duman::startTime)
      .Field("LineBool", &Duman::LineBool);
}

void Duman::Awake() {
  if (LineRenderer* l = Line.get()) {
    l->useWorldSpace = false;
    // Update and OnDisable write index 1, so the line needs at least two points.
    if (l->positionCount() < 2) l->SetPositionCount(2);
  }
}

void Duman::OnEnable() {
  startTime = Time::time;
  Object::Destroy(gameObject(), despawnTimer);
  if (AudioSource* s = audioSource.get(); s && !impactSounds.empty()) {
    s->clip = impactSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(impactSounds.size())))];
    s->Play();
  }
}

void Duman::Update() {
  LineRenderer* l = Line.get();
  if (LineBool) {
    // Grows once per frame until it reaches its maximum length.
    if (lineFloat < Distance) {
      // The length comes from elapsed time, not per-frame steps, so frame rate does not change the
      // growth: at speed 200 it is 50 after 0.25 s and stops at 100 after 0.5 s.
      lineFloat = std::min((Time::time - startTime) * speed, Distance);
      LineVector = Vector3(0.0f, 0.0f, lineFloat);
    }
    if (l) l->SetPosition(1, LineVector);
  }
  if (l) l->SetPosition(0, Vector3::zero);
}

void Duman::OnDisable() {
  if (LineRenderer* l = Line.get()) {
    l->SetPosition(0, Vector3::zero);
    l->SetPosition(1, Vector3::zero);
  }
}

}  // namespace sl::game
