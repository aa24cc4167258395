/*
 * Keeps one sound manager alive across scenes and starts its music. Awake settles which copy owns
 * instance, and the other methods rely on that: Start plays only for the owner and OnDestroy
 * clears only the owner's pointer.
 */
#include "game/progress/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/services/Device.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
  t.Field("efxSource", &SoundManager::efxSource);
  t.Field("btnSfx", &SoundManager::btnSfx);
  t.Field("timeSfx", &SoundManager::timeSfx);
  t.Field("BackroundMusic", &SoundManager::BackroundMusic);
  t.Field("Default", &SoundManager::Default);
  t.Field("ZombiUfo", &SoundManager::ZombiUfo);
  t.Method("playVibrate", &SoundManager::playVibrate);
}

void SoundManager::Awake() {
  if (instance && instance != this) {
    Object::Destroy(gameObject());
    return;
  }
  instance = this;
  // Keeps the whole hierarchy from the root down, not just this object.
  Object::DontDestroyOnLoad(transform()->root()->gameObject());
}

void SoundManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SoundManager::Start() {
  // A copy marked for destruction in Awake must not start a second track if it still gets here.
  if (instance != this) return;
  AudioSource* music = BackroundMusic.get();
  if (!music) return;
  int mission = GameManager::MissionCount();
  if (mission == 3 || mission == 4 || mission == 6) {
    music->clip = ZombiUfo;
    // Only this branch sets the volume; the other keeps the source's own.
    music->volume = 0.3f;
  } else {
    music->clip = Default;
  }
  music->Play();
}

void SoundManager::playVibrate() {
  if (GameManager::Vibration()) Device::Get().Vibrate();
}

}  // namespace sl::game
