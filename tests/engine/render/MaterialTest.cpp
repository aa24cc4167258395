/*
 * Checks who shares a material and who owns a copy, and how a material's properties and draw queue
 * are resolved. A renderer starts out pointing at a shared asset; asking it for material() gives
 * it a private clone that it uses from then on, until another shared material is set. Tests change
 * the colour on one side and look at the other to see which objects are still linked. The
 * remaining tests work on materials alone, without any renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"

using namespace sl;

namespace {

struct MaterialTest : ::testing::Test {
  Application app;
};

TEST_F(MaterialTest, RendererMaterialIsItsOwnCopyOfTheSharedOne) {
  auto stucco = Material::Lit(Color(0.9f, 0.8f, 0.7f));
  stucco->SetFloat("_Glossiness", 0.25f);
  auto* a = Primitive::Create(PrimitiveType::Cube, "A")->GetComponent<MeshRenderer>();
  auto* b = Primitive::Create(PrimitiveType::Cube, "B")->GetComponent<MeshRenderer>();
  a->SetSharedMaterial(stucco);
  b->SetSharedMaterial(stucco);

  // The first call clones the shared asset and puts the clone in its place, which is why
  // sharedMaterial() returns the same pointer afterwards. Call it only where an own copy is
  // wanted, since the renderer then stops following the asset.
  Material* own = a->material();
  EXPECT_NE(own, stucco.get());
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(own->color, stucco->color);
  EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.25f);

  own->color = Color::red;
  EXPECT_EQ(stucco->color, Color(0.9f, 0.8f, 0.7f));
  EXPECT_EQ(b->sharedMaterial(), stucco.get());

  // Changing the shared asset changes every renderer still sharing it.
  stucco->color = Color::green;
  EXPECT_EQ(b->sharedMaterial()->color, Color::green);
  // This renderer left the asset when it got its own copy, so the green does not reach it.
  EXPECT_EQ(a->material()->color, Color::red);
}

TEST_F(MaterialTest, SwappingTheSharedMaterialAtRunTime) {
  auto normal = Material::Lit(Color::white);
  auto hit = Material::Unlit(Color::red);
  auto* r = Primitive::Create(PrimitiveType::Sphere, "Target")->GetComponent<MeshRenderer>();
  r->SetSharedMaterial(normal);
  r->material()->color = Color::blue;  // an own copy
  // Setting a shared material drops the blue copy. The next material() call must clone hit afresh,
  // so it yields red and unlit rather than the earlier copy.
  r->SetSharedMaterial(hit);
  EXPECT_EQ(r->sharedMaterial(), hit.get());
  Material* own = r->material();
  EXPECT_NE(own, hit.get());
  EXPECT_EQ(own->shading, ShadingMode::Unlit);
  EXPECT_EQ(own->color, Color::red);
}

TEST_F(MaterialTest, InstantiatedCopiesShareTheAssetButNotTheOwnCopy) {
  auto asset = Material::Lit(Color::white);
  GameObject* original = Primitive::Create(PrimitiveType::Capsule, "Soldier");
  original->GetComponent<MeshRenderer>()->SetSharedMaterial(asset);
  GameObject* copy = Object::Instantiate(original);
  // Mesh and material are compared by address: instantiating copies the references, not the
  // assets.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), original->GetComponent<MeshFilter>()->mesh());
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), asset.get());
  // Cloning happens only for the instance that asks, so neither the original nor the asset turns
  // black.
  copy->GetComponent<MeshRenderer>()->material()->color = Color::black;
  EXPECT_EQ(original->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::white);
  EXPECT_EQ(asset->color, Color::white);
}

TEST_F(MaterialTest, NamedProperties) {
  Material m;
  struct Case {
    const char* name;
    float value;
  };
  // The name _Rotation comes twice to show that a second SetFloat replaces the first value; -20 is
  // what the clone below has to carry.
  for (const Case& c : {Case{"_Rotation", 135.0f}, Case{"_Cutoff", 0.5f}, Case{"_Rotation", -20.0f}}) {
    m.SetFloat(c.name, c.value);
    EXPECT_FLOAT_EQ(m.GetFloat(c.name), c.value) << c.name;
    EXPECT_TRUE(m.HasProperty(c.name));
  }
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
  // Checked after the read on purpose: getting a missing float returns 0 but must not create the
  // property.
  EXPECT_FALSE(m.HasProperty("_Missing"));
  EXPECT_EQ(m.GetColor("_Missing"), Color::white);

  // These two names write through to the color and emission fields, so the named and the direct
  // way of setting a colour cannot drift apart.
  m.SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.color, Color(0.1f, 0.2f, 0.3f, 0.4f));
  m.SetColor("_EmissionColor", Color::yellow);
  EXPECT_EQ(m.emission, Color::yellow);
  EXPECT_TRUE(m.HasProperty("_Color"));

  auto copy = m.Clone();
  EXPECT_FLOAT_EQ(copy->GetFloat("_Rotation"), -20.0f);
  EXPECT_EQ(copy->color, m.color);
  // The clone has its own property store, so a write to it leaves the source at -20.
  copy->SetFloat("_Rotation", 5.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), -20.0f);
}

TEST_F(MaterialTest, SkyGradientColoursAndRotation) {
  auto sky = Material::Sky(Color::blue, Color::white, Color::gray);
  EXPECT_EQ(sky->shading, ShadingMode::Sky);
  EXPECT_EQ(sky->GetColor("_SkyColor"), Color::blue);
  EXPECT_EQ(sky->GetColor("_HorizonColor"), Color::white);
  EXPECT_EQ(sky->GetColor("_GroundColor"), Color::gray);
  EXPECT_TRUE(sky->HasProperty("_Rotation"));
  EXPECT_FALSE(sky->fog);
}

TEST_F(MaterialTest, BlendedMaterialsDrawInTheTransparentQueue) {
  // A renderQueue of -1 means that the blend mode decides, giving 2000 for opaque and 3000 for
  // blended materials. Any other value tried here, like 2500, wins over the blend mode.
  struct Case {
    BlendMode blend;
    int renderQueue;
    int expected;
  };
  for (const Case& c : {Case{BlendMode::Opaque, -1, 2000}, Case{BlendMode::Transparent, -1, 3000},
                        Case{BlendMode::Additive, -1, 3000}, Case{BlendMode::Transparent, 2500, 2500}}) {
    Material m;
    m.blend = c.blend;
    m.renderQueue = c.renderQueue;
    EXPECT_EQ(m.queue(), c.expected);
  }
}

}  // namespace
