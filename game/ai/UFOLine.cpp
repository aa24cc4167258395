/*
 * Carries a fleeing alien from the approach trigger to the end of the boarding line and then ends
 * the mission as lost. The first trigger schedules OnStart, which takes movement away from
 * navigation and physics and starts the Glide coroutine; the glide brings the alien into the
 * second trigger, which calls Escape. Both triggers act only while Run is set, which UfoHealth
 * does when it sends the alien off.
 */
#include "game/ai/UFOLine.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/MissionEvents.h"
#include "game/links/GameController.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/LevelControl.h"

namespace sl::game {

namespace {

constexpr const char* kEscapeTitle = "Alien escaped";
constexpr const char* kEscapeReason = "A wounded alien reached the UFO and got away.";

MissionEvents* Director() { return GameController::Get<MissionEvents>(); }

}  // namespace

void UFOLine::Reflect(TypeBuilder<UFOLine>& t) {
  t.Field("agent", &UFOLine::agent).Field("speed", &UFOLine::speed).Field("rigid", &UFOLine::rigid);
  // OnTriggerEnter schedules this method by the same string, so the two must be renamed together.
  t.Method("OnStart", &UFOLine::OnStart);
}

void UFOLine::Start() {
  agent = GetComponentInChildren<NavMeshAgent>();
  rigid = GetComponent<Rigidbody>();
}

void UFOLine::OnTriggerEnter(Collider* other) {
  if (!other) return;
  GameObject* go = other->gameObject();
  if (go->CompareTag("UFOLINE")) {
    // Meeting the trigger again during the delay leaves the pending call as it is instead of
    // adding a second glide.
    if (Run && !IsInvoking("OnStart")) Invoke("OnStart", kBoardDelay);
  } else if (go->CompareTag("UFOLINEEND")) {
    // Only the fleeing alien boards; one that wanders into the beam is not an escape.
    if (Run) Escape();
  }
}

void UFOLine::Escape() {
  gameObject()->SetActive(false);
  if (Rigidbody* rb = rigid.get()) rb->SetIsKinematic(false);
  StopAllCoroutines();
  if (MissionEvents* director = Director()) {
    // The flight is released only if this alien holds it, so another alien's flight is left alone.
    if (director->fleeingAlien() == gameObject()) director->SetFleeingAlien(nullptr);
    director->EnemyAlarm();
  }
  if (LevelControl* level = GameController::Get<LevelControl>()) level->KillPlayer(kEscapeTitle, kEscapeReason);
}

void UFOLine::OnStart() {
  // Walker, agent and physics would otherwise keep moving the body while Glide writes its
  // position.
  if (auto* walker = GetComponent<AICharacterControl>()) walker->SetEnabled(false);
  if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
  if (Rigidbody* rb = rigid.get()) rb->SetIsKinematic(true);
  MissionEvents* director = Director();
  Transform* end = director ? director->ufoTransformLine() : nullptr;
  if (!end) {
    Debug::LogWarning("UFOLine on \"" + gameObject()->name() + "\": the scene has no end of the boarding line");
    return;
  }
  MoveToPosition(transform(), end->position(), speed);
}

void UFOLine::MoveToPosition(Transform* target, Vector3 position, float timeToMove) {
  StartCoroutine(Glide(target, position, timeToMove));
}

Coroutine UFOLine::Glide(ObjectRef<Transform> target, Vector3 position, float timeToMove) {
  if (!target) co_return;
  const Vector3 start = target->position();
  float t = 0.0f;
  while (t < 1.0f) {
    // t is the share of the way covered: with 12 seconds and a 0.02 s frame it grows by about
    // 0.0017, some 600 frames in all. A duration of 0 jumps straight to 1, which also avoids the
    // division.
    t = timeToMove > 0.0f ? t + Time::deltaTime / timeToMove : 1.0f;
    // The target can be destroyed while the coroutine waits for the next frame, so it is tested
    // again before each move.
    if (!target) co_return;
    target->SetPosition(Vector3::Lerp(start, position, t));
    co_await NextFrame();
  }
}

}  // namespace sl::game
