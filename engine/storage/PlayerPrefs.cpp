/*
 * Forwards static preference calls to a single store that is opened on first use. Reads open it as
 * well as writes, because they all go through the same accessor. Closing drops the store, and the
 * next call opens a new one.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/storage/PlayerPrefsSystem.h"
#include "engine/storage/PrefsStore.h"

namespace sl {

namespace {
// Lives until Close() or the end of the process (never destroyed after the log is gone).
PrefsStore* gStore = nullptr;
}  // namespace

PrefsStore& PlayerPrefs::Store() {
  // With an Application running, its preferences subsystem is attached before the store is used;
  // without one, the store works alone.
  if (!PlayerPrefsSystem::attached() && Application::exists())
    Application::instance().GetOrCreateSubsystem<PlayerPrefsSystem>();
  if (!gStore) gStore = new PrefsStore(Paths::Data("prefs.db"));
  return *gStore;
}

// Null while no store is open; unlike Store, this never creates one.
PrefsStore* PlayerPrefs::OpenStore() { return gStore; }

void PlayerPrefs::Open() { Store(); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

void PlayerPrefs::Close() {
  delete gStore;
  // Resetting the pointer lets a later call reopen the store and makes a second Close do nothing.
  // References obtained from Store are invalid from here on.
  gStore = nullptr;
}

}  // namespace sl
