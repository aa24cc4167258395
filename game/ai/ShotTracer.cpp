/*
 * Detaches the tracer from its parent at start, then moves it by speed times frame time: 250 over
 * 0.02 s is 5 units.
 */
#include "game/ai/ShotTracer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sl::game {

void ShotTracer::Reflect(TypeBuilder<ShotTracer>& t) { t.Field("speed", &ShotTracer::speed); }

void ShotTracer::Start() { transform()->SetParent(nullptr, true); }

void ShotTracer::Update() { transform()->SetPosition(transform()->position() + transform()->forward() * (speed * Time::deltaTime)); }

}  // namespace sl::game
