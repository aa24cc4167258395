/*
 * Holds once a random time has passed since the state was entered; OnEnableDecision draws the wait
 * and stamps its start, and Decide compares them with the clock.
 */
#include "game/ai/WaitedDecision.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace sl::game {

void WaitedDecision::Reflect(TypeBuilder<WaitedDecision>& t) {
  t.Field("maxTimeToWait", &WaitedDecision::maxTimeToWait)
      .Field("timeToWait", &WaitedDecision::timeToWait)
      .Field("startTime", &WaitedDecision::startTime);
}

bool WaitedDecision::Decide(StateController*) { return Time::time - startTime >= timeToWait; }

void WaitedDecision::OnEnableDecision(StateController*) {
  // A new wait is drawn at each entry; a maximum of 0 makes the decision hold at once.
  timeToWait = Random::Range(0.0f, maxTimeToWait);
  startTime = Time::time;
}

}  // namespace sl::game
