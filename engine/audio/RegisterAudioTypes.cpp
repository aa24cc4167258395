#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace sl {

void RegisterAudioTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<AudioSource>();
  r.Register<AudioListener>();
}

}  // namespace sl
