#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentFieldKinds.h"

namespace sl {

void RegisterAudioTypes() {
  ContentFieldKinds::RegisterObjectType<AudioSource>();
  ContentFieldKinds::RegisterObjectType<AudioListener>();
  // Clip fields name a recipe under audio/; the content check renders every one of them.
  AssetCache::RegisterLoader<AudioClip>(
      "AudioClip",
      [](const ContentValue&, ContentContext& ctx) -> std::shared_ptr<AudioClip> {
        std::string error;
        auto clip = AudioClip::LoadFile(ctx.assets().contentDir() + "/" + ctx.file(), error);
        if (!clip) ctx.Fail(error);
        return clip;
      },
      "audio/");
}

}  // namespace sl
