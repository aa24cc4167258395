/*
 * Passes frame-loop events on to the settings store only while it is open, so none of them opens
 * the file.
 */
#include "engine/storage/PlayerPrefsSystem.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"

namespace sl {

namespace {
PlayerPrefsSystem* gAttached = nullptr;
}

PlayerPrefsSystem::PlayerPrefsSystem() { gAttached = this; }

PlayerPrefsSystem::~PlayerPrefsSystem() {
  // A later instance may have taken the pointer over.
  if (gAttached == this) gAttached = nullptr;
}

bool PlayerPrefsSystem::attached() { return gAttached != nullptr; }

void PlayerPrefsSystem::EndFrame() {
  if (PrefsStore* s = PlayerPrefs::OpenStore()) s->Commit();
}

void PlayerPrefsSystem::OnSceneLoaded(Scene&) {
  // True also starts the new log here, sparing the next commit its header sync.
  if (PrefsStore* s = PlayerPrefs::OpenStore()) s->Fold(true);
}

void PlayerPrefsSystem::OnPause(bool paused) {
  PrefsStore* s = PlayerPrefs::OpenStore();
  if (!s || !paused) return;
  // Unlike the commit in EndFrame, this ignores the one-second retry delay after a failed write.
  s->Flush();
}

void PlayerPrefsSystem::OnQuit() {
  if (PrefsStore* s = PlayerPrefs::OpenStore()) s->Flush();
}

}  // namespace sl
