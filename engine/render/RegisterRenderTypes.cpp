#include "engine/render/RegisterRenderTypes.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace sl {

void RegisterRenderTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<Camera>();
  r.Register<MeshFilter>();
  r.Register<MeshRenderer>();
  r.Register<Material>();
  r.Register<Light>();
  r.Register<LineRenderer>();
  r.Register<ParticleSystem>();
  r.Register<Billboard>();
  r.Register<BlobShadow>();
  // Fields of other components may refer to these.
  ContentFieldKinds::RegisterRef<Camera>();
  ContentFieldKinds::RegisterRef<Light>();
  ContentFieldKinds::RegisterRef<LineRenderer>();
  ContentFieldKinds::RegisterRef<ParticleSystem>();
  ContentFieldKinds::RegisterRef<Renderer>();
  // Materials as assets: a file under materials/ or an object written in place.
  AssetCache::RegisterReflected<Material>("materials/");
}

}  // namespace sl
