// The one-shot sound object, which plays once and removes itself, and the sound a state of an
// animator plays when it is entered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "game/audio/RegisterGameAudioTypes.h"
#include "game/audio/StartingEngineAudio.h"
#include "game/progress/GameManager.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

// Runs two kinds of one-off sound in a live app. In one, an object with an AudioSource and a
// StartingEngineAudio destroys itself once its clip has ended or when it cannot play. In the
// other, a PlaySoundScript behaviour parsed from animator JSON puts its clip on the animated
// object's source. The tests build their objects in code, step frames through the fixture's app
// and then read the source or an ObjectRef. The fixture registers the types and installs the
// content first, because the JSON refers to a behaviour type and a clip file by name.
constexpr int kRate = 8000;

class OneShotSounds : public test::GameFixture {
 protected:
  OneShotSounds() {
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterGameAudioTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
  }
};

TEST_F(OneShotSounds, AnEngineStartPlaysOnceAndThenItsObjectIsGone) {
  GameObject* go = GameObject::Create("Engine");
  auto* source = go->AddComponent<AudioSource>();
  // With the source's own start switched off, a playing source can only be the work of
  // StartingEngineAudio.
  source->playOnAwake = false;
  auto* once = go->AddComponent<StartingEngineAudio>();
  // The same number is both the sample count and the rate, so the clip lasts 8000 / 8000 = 1 s
  // whatever kRate is.
  once->startEngineAudio = AudioClip::Create("engine", kRate, 1, kRate);  // 1 s
  // The plain pointer would dangle after the object removes itself, while the reference then reads
  // as empty. For the same reason source and once are not touched after the first checks.
  ObjectRef<GameObject> ref(go);
  app->RunFor(0.1f);
  ASSERT_TRUE(ref.get());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip, once->startEngineAudio);
  EXPECT_TRUE(once->isReallyPlaying);
  // This brings the time to about 0.9 s, just inside the clip; the 0.3 s that follow take it to
  // about 1.2 s, past its end.
  app->RunFor(0.8f);
  EXPECT_TRUE(ref.get()) << "still playing";
  app->RunFor(0.3f);
  EXPECT_FALSE(ref.get()) << "gone once the clip has ended";
}

TEST_F(OneShotSounds, AnEngineStartThatCannotPlayRemovesItselfSilently) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, StartingEngineAudio*)> setup;
  };
  const std::vector<Case> cases = {
      {"no clip", [](GameObject*, StartingEngineAudio* s) { s->startEngineAudio = nullptr; }},
      {"no audio source", [](GameObject* go, StartingEngineAudio*) { Object::Destroy(go->GetComponent<AudioSource>()); }},
      {"the sound switch off", [](GameObject*, StartingEngineAudio*) { GameManager::SetSound(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sound switch outlives a case, so each one turns it on again and fails to play only for
    // the reason its own setup gives.
    GameManager::SetSound(true);
    GameObject* go = GameObject::Create("Engine");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* once = go->AddComponent<StartingEngineAudio>();
    once->startEngineAudio = AudioClip::Create("engine", kRate, 1, kRate);
    c.setup(go, once);
    ObjectRef<GameObject> ref(go);
    // Three frames are a small part of the 1 s clip, so an object gone by now cannot simply have
    // played to the end.
    app->RunFrames(3);
    EXPECT_FALSE(ref.get());
  }
}

TEST_F(OneShotSounds, EnteringAStatePlaysItsClipOnTheAnimatedObjectsSource) {
  std::string error;
  auto controller = AnimatorController::Parse(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "defaultState": "Idle",
        "states": [{"name": "Idle", "length": 1, "loop": true},
                   {"name": "Start", "length": 1, "loop": true,
                    "behaviours": [{"type": "PlaySoundScript", "fields": {"soundClip": "audio/bolt_click.json"}}]}],
        "transitions": [{"from": "Idle", "to": "Start", "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})",
                                              "animators/test.json", &error);
  ASSERT_TRUE(controller) << error;
  GameObject* go = GameObject::Create("Truck");
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(controller);
  app->RunFrames(3);
  EXPECT_FALSE(source->isPlaying()) << "the idle state has no sound";
  animator->SetTrigger("Go");
  app->RunFrames(2);
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->name(), "bolt_click");
  EXPECT_TRUE(source->isPlaying());

  // Without a source on the animated object the state plays nothing and nothing breaks.
  GameObject* bare = GameObject::Create("Bare");
  // The parsed controller is shared with the truck's animator. No expectation follows: the test
  // passes if these frames run without a crash.
  bare->AddComponent<Animator>()->SetController(controller);
  bare->GetComponent<Animator>()->SetTrigger("Go");
  app->RunFrames(3);
}

TEST_F(OneShotSounds, AStateSoundThatNamesNoClipFileIsAnErrorNamingTheField) {
  std::string error;
  auto controller = AnimatorController::Parse(R"({"layers": [{"states": [{"name": "Start",
        "behaviours": [{"type": "PlaySoundScript", "fields": {"soundClip": 12}}]}]}]})",
                                              "animators/test.json", &error);
  EXPECT_FALSE(controller);
  // Looking for the field's name shows that the number given as a clip path caused the refusal,
  // and not some other part of this short JSON.
  EXPECT_NE(error.find("soundClip"), std::string::npos) << error;
}

}  // namespace
}  // namespace sl::game
