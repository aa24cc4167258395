/*
 * Registers the records first, then the two components as object types through ContentFieldKinds,
 * and the state behaviour directly with the TypeRegistry, as it is no component.
 */
#include "game/audio/RegisterGameAudioTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/audio/AmbientAudio.h"
#include "game/audio/AudioEnvironment.h"
#include "game/audio/PlaySoundScript.h"
#include "game/audio/StartingEngineAudio.h"

namespace sl::game {

void RegisterGameAudioTypes() {
  RegisterAmbientAudioRecords();
  ContentFieldKinds::RegisterObjectType<AudioEnvironment>();
  ContentFieldKinds::RegisterObjectType<StartingEngineAudio>();
  TypeRegistry::Instance().Register<PlaySoundScript>();
}

}  // namespace sl::game
