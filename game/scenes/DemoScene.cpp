/*
 * Builds a whole street out of coloured primitives in code. Register hands Build to the scene
 * manager; Build makes one palette and passes it to helpers that each create a root object and
 * hang parts under it in local coordinates. The weapon layer divides the drawing between two
 * cameras, so the rifle and the world never mix. Order matters at the end: HudDemo::Build looks up
 * the cameras, so both must exist before it runs.
 */
#include "game/scenes/DemoScene.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSettings.h"
#include "game/scenes/HudDemo.h"

namespace sl {

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// One set of materials for the scene. Parts hold the same shared pointers, so changing a material
// later changes every part that uses it.
struct Palette {
  MaterialPtr sand, street, stucco[4], inset, trim, sandbag, crate, wreck, tyre, olive, oliveDark, skin, boots,
      civilianShirt, civilianTrousers, hair, gunMetal, gunWood, glass;
};

MaterialPtr Lit(const Color& c, SurfacePattern p = SurfacePattern::None, const Color& pc = Color::black,
                float scale = 1.0f) {
  MaterialPtr m = Material::Lit(c);
  m->pattern = p;
  m->patternColor = pc;
  m->patternScale = scale;
  return m;
}

// Makes new materials on each call, so Build calls it once and passes the result on by reference.
Palette MakePalette() {
  Palette p;
  p.sand = Lit(Color(0.87f, 0.72f, 0.51f), SurfacePattern::Noise, Color(0.70f, 0.55f, 0.37f, 0.55f), 0.45f);
  p.street = Lit(Color(0.74f, 0.62f, 0.47f), SurfacePattern::Noise, Color(0.60f, 0.50f, 0.38f, 0.5f), 0.8f);
  p.stucco[0] = Lit(Color(0.91f, 0.84f, 0.70f), SurfacePattern::Noise, Color(0.80f, 0.72f, 0.58f, 0.35f), 1.2f);
  p.stucco[1] = Lit(Color(0.84f, 0.64f, 0.49f), SurfacePattern::Noise, Color(0.72f, 0.52f, 0.40f, 0.35f), 1.2f);
  p.stucco[2] = Lit(Color(0.88f, 0.75f, 0.52f), SurfacePattern::Noise, Color(0.76f, 0.62f, 0.42f, 0.35f), 1.2f);
  p.stucco[3] = Lit(Color(0.86f, 0.76f, 0.70f), SurfacePattern::Bricks, Color(0.70f, 0.60f, 0.55f, 0.5f), 1.4f);
  p.inset = Lit(Color(0.22f, 0.18f, 0.16f));
  p.trim = Lit(Color(0.66f, 0.56f, 0.44f));
  p.sandbag = Lit(Color(0.47f, 0.42f, 0.29f), SurfacePattern::Noise, Color(0.36f, 0.32f, 0.22f, 0.5f), 3.0f);
  p.crate = Lit(Color(0.42f, 0.30f, 0.17f), SurfacePattern::Grid, Color(0.25f, 0.17f, 0.09f, 0.9f), 1.0f);
  p.wreck = Lit(Color(0.33f, 0.22f, 0.16f), SurfacePattern::Noise, Color(0.20f, 0.13f, 0.10f, 0.6f), 2.0f);
  p.tyre = Lit(Color(0.08f, 0.08f, 0.08f));
  p.olive = Lit(Color(0.36f, 0.40f, 0.23f));
  p.oliveDark = Lit(Color(0.26f, 0.29f, 0.17f));
  p.skin = Lit(Color(0.80f, 0.60f, 0.45f));
  p.boots = Lit(Color(0.16f, 0.12f, 0.09f));
  p.civilianShirt = Lit(Color(0.85f, 0.20f, 0.18f));
  p.civilianTrousers = Lit(Color(0.20f, 0.26f, 0.45f));
  p.hair = Lit(Color(0.12f, 0.09f, 0.07f));
  p.gunMetal = Lit(Color(0.13f, 0.13f, 0.14f));
  p.gunWood = Lit(Color(0.36f, 0.23f, 0.13f));
  // Unlit, so the scope lens keeps this colour whatever the sun and ambient light do.
  p.glass = Material::Unlit(Color(0.35f, 0.55f, 0.75f));
  return p;
}

// Position, rotation and scale are relative to the parent; with a null parent they are world
// values, as for the ground and the crates.
GameObject* Part(PrimitiveType type, const char* name, Transform* parent, const Vector3& pos, const Vector3& scale,
                 const MaterialPtr& mat, const Vector3& euler = Vector3::zero) {
  GameObject* go = Primitive::Create(type, name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalEulerAngles(euler);
  go->transform()->SetLocalScale(scale);
  go->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
  return go;
}

// A flat-roofed block with dark window and door insets on the face towards the street.
void Building(const Palette& p, const Vector3& base, const Vector3& size, int colour, float facing, int seed) {
  // The root stands at ground level in the middle of the block and carries no scale, so the parts
  // below can use plain distances from it.
  GameObject* root = GameObject::Create("Building");
  root->transform()->SetPosition(base);
  root->transform()->SetEulerAngles({0, facing, 0});
  Transform* t = root->transform();
  // A cube is centred on its origin, so lifting it by half its height sets it on the ground. The
  // remainder lets callers pass a running number as colour: 8 gives stucco 0 again.
  Part(PrimitiveType::Cube, "Walls", t, {0, size.y * 0.5f, 0}, size, p.stucco[colour % 4]);
  // Centred half its own 0.3 height above the walls, so it rests on the roof, and overhangs by 0.1
  // on each side.
  Part(PrimitiveType::Cube, "Parapet", t, {0, size.y + 0.15f, 0}, {size.x + 0.2f, 0.3f, size.z + 0.2f}, p.trim);
  // The street face is local -Z.
  float front = -size.z * 0.5f - 0.02f;
  // One floor per 3 units of height and one column per 2.6 of width, rounded down: a block 6.4
  // wide and 6.5 high gets 2 of each. The minimum of 1 also keeps the divisions by columns below
  // from dividing by zero.
  int floors = Mathf::Max(1, static_cast<int>(size.y / 3.0f));
  int columns = Mathf::Max(1, static_cast<int>(size.x / 2.6f));
  for (int f = 0; f < floors; ++f)
    for (int c = 0; c < columns; ++c) {
      // Fixed arithmetic instead of random numbers, so a seed gives the same front every time.
      // With seed 0, column 1 of floor 1 gives 7 + 3 = 10 and stays blank. The test comes first,
      // so it can also blank the cell meant for the door.
      if ((c * 7 + f * 3 + seed) % 5 == 0) continue;  // some walls stay blank
      // Centre of an equal share of the width: 6.4 in 2 columns gives -1.6 and 1.6.
      float x = -size.x * 0.5f + (c + 0.5f) * size.x / columns;
      float y = f * 3.0f + (f == 0 ? 1.2f : 1.7f);
      // At most one door per block, on the ground floor; the seed must not be negative for the
      // remainder to name a column.
      bool door = f == 0 && c == (seed % columns);
      if (door) {
        Part(PrimitiveType::Cube, "Door", t, {x, 1.1f, front}, {1.1f, 2.2f, 0.08f}, p.inset);
      } else {
        Part(PrimitiveType::Cube, "Window", t, {x, y, front}, {0.9f, 1.2f, 0.08f}, p.inset);
        // The window reaches 0.6 below its centre, so the sill starts just under it and sticks out
        // further towards the street.
        Part(PrimitiveType::Cube, "Sill", t, {x, y - 0.68f, front - 0.05f}, {1.1f, 0.12f, 0.16f}, p.trim);
      }
    }
}

// Stacks the body from the ground up: the feet are 0.10 high and centred at 0.05, so pos is where
// the figure stands. The headwear material goes to either the helmet or the hair, and the returned
// root moves the whole figure.
GameObject* Humanoid(const char* name, const Vector3& pos, float facing, const MaterialPtr& body,
                     const MaterialPtr& legs, const MaterialPtr& skin, const MaterialPtr& headwear, bool helmet,
                     const Palette& p) {
  GameObject* root = GameObject::Create(name);
  root->transform()->SetPosition(pos);
  root->transform()->SetEulerAngles({0, facing, 0});
  Transform* t = root->transform();
  Part(PrimitiveType::Cube, "Hips", t, {0, 0.95f, 0}, {0.36f, 0.22f, 0.22f}, legs);
  Part(PrimitiveType::Cube, "Chest", t, {0, 1.30f, 0}, {0.44f, 0.52f, 0.26f}, body);
  Part(PrimitiveType::Cylinder, "Neck", t, {0, 1.60f, 0}, {0.10f, 0.05f, 0.10f}, skin);
  Part(PrimitiveType::Sphere, "Head", t, {0, 1.75f, 0}, {0.24f, 0.27f, 0.25f}, skin);
  if (helmet) {
    Part(PrimitiveType::Sphere, "Helmet", t, {0, 1.82f, 0}, {0.30f, 0.20f, 0.31f}, headwear);
  } else {
    Part(PrimitiveType::Sphere, "Hair", t, {0, 1.83f, -0.02f}, {0.25f, 0.16f, 0.25f}, headwear);
  }
  // Builds the left and right limbs in one pass. Multiplying by s mirrors the sideways offsets and
  // the tilt of the upper arm; the bend of the lower arm is about X and stays the same for both
  // sides.
  for (int side = -1; side <= 1; side += 2) {
    float s = static_cast<float>(side);
    Part(PrimitiveType::Capsule, "UpperArm", t, {0.29f * s, 1.36f, 0}, {0.12f, 0.16f, 0.12f}, body, {0, 0, 8 * s});
    Part(PrimitiveType::Capsule, "LowerArm", t, {0.30f * s, 1.08f, 0.08f}, {0.10f, 0.15f, 0.10f}, body,
         {-30, 0, 0});
    Part(PrimitiveType::Sphere, "Hand", t, {0.30f * s, 0.93f, 0.17f}, {0.09f, 0.09f, 0.09f}, skin);
    Part(PrimitiveType::Capsule, "UpperLeg", t, {0.11f * s, 0.68f, 0}, {0.15f, 0.22f, 0.15f}, legs);
    Part(PrimitiveType::Capsule, "LowerLeg", t, {0.11f * s, 0.28f, 0}, {0.13f, 0.20f, 0.13f}, legs);
    Part(PrimitiveType::Cube, "Foot", t, {0.11f * s, 0.05f, 0.05f}, {0.13f, 0.10f, 0.26f}, p.boots);
  }
  auto* shadow = root->AddComponent<BlobShadow>();
  shadow->size = 1.2f;
  shadow->opacity = 0.65f;
  return root;
}

// Hangs the rifle under the weapon camera, so the offsets are in view space and it follows every
// turn of the view. Negative z is the end nearest the eye, where the stock and the scope lens sit.
void Rifle(const Palette& p, Transform* weaponCamera) {
  GameObject* rifle = GameObject::Create("Rifle", weaponCamera);
  rifle->transform()->SetLocalPosition({0.24f, -0.25f, 0.78f});
  rifle->transform()->SetLocalEulerAngles({1, -5, 0});
  Transform* t = rifle->transform();
  Part(PrimitiveType::Cube, "Receiver", t, {0, 0, 0}, {0.05f, 0.07f, 0.30f}, p.gunMetal);
  Part(PrimitiveType::Cube, "Stock", t, {0, -0.03f, -0.27f}, {0.045f, 0.10f, 0.26f}, p.gunWood);
  Part(PrimitiveType::Cube, "Handguard", t, {0, -0.01f, 0.24f}, {0.055f, 0.06f, 0.22f}, p.gunWood);
  // A cylinder stands along Y; the 90 degree pitch lays it along the rifle.
  Part(PrimitiveType::Cylinder, "Barrel", t, {0, 0.01f, 0.50f}, {0.02f, 0.20f, 0.02f}, p.gunMetal, {90, 0, 0});
  Part(PrimitiveType::Cylinder, "Scope", t, {0, 0.075f, 0.02f}, {0.045f, 0.14f, 0.045f}, p.gunMetal, {90, 0, 0});
  Part(PrimitiveType::Cylinder, "ScopeLens", t, {0, 0.075f, -0.123f}, {0.035f, 0.004f, 0.035f}, p.glass,
       {90, 0, 0});
  Part(PrimitiveType::Cube, "Magazine", t, {0, -0.08f, 0.05f}, {0.035f, 0.10f, 0.06f}, p.gunMetal, {-10, 0, 0});
  Part(PrimitiveType::Cube, "Grip", t, {0, -0.07f, -0.10f}, {0.035f, 0.09f, 0.04f}, p.gunMetal, {15, 0, 0});
  // Sets the layer on each part as well as on the root. It has to follow the last Part call: a
  // part added later would miss it and the weapon camera would not draw it. Only direct children
  // are visited, which is enough because all parts hang on the root.
  for (Transform* c : rifle->transform()->children()) c->gameObject()->SetLayer(DemoScene::kWeaponLayer);
  rifle->SetLayer(DemoScene::kWeaponLayer);
}

void Sandbags(const Palette& p, const Vector3& pos, float facing, int length) {
  GameObject* root = GameObject::Create("Sandbags");
  root->transform()->SetPosition(pos);
  root->transform()->SetEulerAngles({0, facing, 0});
  // Three rows, the top one a bag shorter; a length of 1 therefore has no top bag.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < length - (row == 2 ? 1 : 0); ++i) {
      // Centres the bottom row on the root: 5 bags run from -1.24 to 1.24 in steps of 0.62. The
      // middle row shifts by half a step so that its bags cover the joints below.
      float x = (i - (length - 1) * 0.5f) * 0.62f + (row % 2) * 0.31f;
      Part(PrimitiveType::Capsule, "Sandbag", root->transform(), {x, 0.14f + row * 0.24f, 0},
           {0.26f, 0.32f, 0.36f}, p.sandbag, {0, 0, 90});
    }
}

void Wreck(const Palette& p, const Vector3& pos, float facing) {
  GameObject* root = GameObject::Create("Wreck");
  root->transform()->SetPosition(pos);
  // The small roll makes the whole wreck lean, wheels included.
  root->transform()->SetEulerAngles({0, facing, 4});
  Transform* t = root->transform();
  Part(PrimitiveType::Cube, "Body", t, {0, 0.75f, 0}, {1.9f, 0.7f, 4.2f}, p.wreck);
  Part(PrimitiveType::Cube, "Cabin", t, {0, 1.35f, -0.3f}, {1.7f, 0.55f, 2.0f}, p.wreck);
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the side and the high bit the axle: i = 2 gives x -0.9 and z 1.35.
    float x = (i % 2 ? 1.0f : -1.0f) * 0.9f, z = (i / 2 ? 1.0f : -1.0f) * 1.35f;
    Part(PrimitiveType::Cylinder, "Wheel", t, {x, 0.38f, z}, {0.7f, 0.12f, 0.7f}, p.tyre, {0, 0, 90});
  }
}

}  // namespace

void DemoScene::Register() { SceneManager::RegisterScene(kName, &DemoScene::Build); }

bool DemoScene::Build(Scene& scene) {
  (void)scene;
  LayerMask::SetLayerName(kWeaponLayer, "Weapon");
  Palette p = MakePalette();

  // Late afternoon: a low warm sun from the left, bluish shade, a pale hazy horizon.
  RenderSettings::Reset();
  // These replace the values Reset has just put back, so they must stay after it.
  RenderSettings::ambientLight = Color(0.54f, 0.59f, 0.72f);
  RenderSettings::ambientGroundColor = Color(0.40f, 0.34f, 0.28f);
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.86f, 0.80f, 0.70f);
  RenderSettings::fogStartDistance = 25.0f;
  RenderSettings::fogEndDistance = 210.0f;
  RenderSettings::skybox =
      Material::Sky(Color(0.19f, 0.36f, 0.66f), Color(0.88f, 0.82f, 0.71f), Color(0.70f, 0.60f, 0.47f));
  RenderSettings::skybox->SetFloat("_Rotation", 30.0f);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({24, 68, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1.0f, 0.86f, 0.68f);
  light->intensity = 1.1f;
  RenderSettings::sun = light;

  // The world camera on a rooftop at the end of the street, and the weapon camera over it.
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({-1.0f, 4.2f, -6.0f});
  camGo->transform()->LookAt(Vector3(0.8f, 1.6f, 18.0f));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 40.0f;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 400.0f;
  // The mask has one bit per layer. Inverting 1 << 8 keeps all layers but the weapon's, while the
  // weapon camera below gets that bit alone, so no object is drawn by both.
  cam->cullingMask = ~(1 << kWeaponLayer);

  // Being a child of the main camera, it follows the view and is found by HudDemo::Build, which
  // searches the main camera's children.
  GameObject* weaponGo = GameObject::Create("Weapon Camera", camGo->transform());
  auto* weaponCam = weaponGo->AddComponent<Camera>();
  // Drawn after the main camera. Clearing only depth keeps the world's picture but forgets its
  // distances, so a near wall cannot cut into the rifle.
  weaponCam->depth = 1.0f;
  weaponCam->clearFlags = CameraClearFlags::Depth;
  weaponCam->cullingMask = 1 << kWeaponLayer;
  // Separate from the main camera's angle, so the zoom while aiming leaves the rifle's proportions
  // alone.
  weaponCam->fieldOfView = 50.0f;
  weaponCam->nearClipPlane = 0.01f;
  weaponCam->farClipPlane = 5.0f;
  Rifle(p, weaponGo->transform());

  // Ground and street.
  Part(PrimitiveType::Plane, "Ground", nullptr, {0, 0, 60}, {40, 1, 40}, p.sand);
  // Its top lies at 0.01, just above the ground plane, so the two surfaces do not flicker through
  // each other.
  Part(PrimitiveType::Cube, "Street", nullptr, {0, 0.005f, 80}, {9, 0.01f, 200}, p.street);

  // Two rows of houses facing the street, and a far row closing it.
  const float widths[] = {7, 9, 6, 10, 8, 7, 9, 6};
  const float heights[] = {6.5f, 3.4f, 9.5f, 6.2f, 3.3f, 7.0f, 9.8f, 4.0f};
  float z = 6.0f;
  for (int i = 0; i < 8; ++i) {
    float w = widths[i];
    // Turned by 90 degrees, a house has its width along z, so w sets both its length on the street
    // and the step to the next one. The right row is shifted by 2 and takes its heights three
    // places on, so facing houses differ.
    Building(p, {-10.0f, 0, z + w * 0.5f}, {w - 0.6f, heights[i], 8}, i, -90, i);
    Building(p, {10.5f, 0, z + w * 0.5f + 2}, {w - 0.8f, heights[(i + 3) % 8], 8}, i + 1, 90, i + 2);
    // The walls are 0.6 narrower than w, which leaves 3.1 between neighbours on the left.
    z += w + 2.5f;
  }
  // By now z is 6 + 62 + 8 x 2.5 = 88, so these blocks stand at 102 and 106. With no turn, their
  // fronts look back down the street at the camera.
  Building(p, {-4, 0, z + 14}, {12, 9.0f, 8}, 2, 0, 1);
  Building(p, {9, 0, z + 18}, {10, 6.0f, 8}, 0, 0, 3);

  // Cover in darker colours.
  Sandbags(p, {-2.6f, 0, 15.0f}, 10, 5);
  Sandbags(p, {3.5f, 0, 30.0f}, -15, 4);
  Part(PrimitiveType::Cube, "Crate", nullptr, {4.0f, 0.5f, 12.0f}, {1, 1, 1}, p.crate, {0, 20, 0});
  Part(PrimitiveType::Cube, "Crate", nullptr, {4.9f, 0.4f, 13.0f}, {0.8f, 0.8f, 0.8f}, p.crate, {0, -10, 0});
  // Stacked on the first crate: 1.3 less half of 0.6 is 1.0, the height of that crate's top.
  Part(PrimitiveType::Cube, "Crate", nullptr, {4.3f, 1.3f, 12.3f}, {0.6f, 0.6f, 0.6f}, p.crate, {0, 35, 0});
  Wreck(p, {-2.0f, 0, 40.0f}, 25);

  // A soldier behind the sandbags and a civilian in the street.
  Humanoid("Soldier", {-1.2f, 0, 16.0f}, 150, p.olive, p.oliveDark, p.skin, p.oliveDark, true, p);
  // Finds the figure by the name given just above and uses the result at once, so the two names
  // must change together.
  GameObject* rifle = Part(PrimitiveType::Cube, "SoldierRifle", GameObject::Find("Soldier")->transform(),
                           {0.0f, 1.2f, 0.2f}, {0.05f, 0.08f, 0.9f}, p.gunMetal, {0, 80, -35});
  (void)rifle;
  Humanoid("Civilian", {2.2f, 0, 22.0f}, 200, p.civilianShirt, p.civilianTrousers, p.skin, p.hair, false, p);

  // A tracer from a rooftop gunman past the camera.
  GameObject* tracer = GameObject::Create("Tracer");
  auto* line = tracer->AddComponent<LineRenderer>();
  // Runs from the far gunman to a point near the camera; the near end is wider and opaque, the far
  // end thin and faint.
  line->SetPositions({{8.0f, 6.5f, 48.0f}, {0.5f, 3.9f, 8.0f}});
  line->SetWidth(0.04f, 0.07f);
  line->SetColors(Color(1.0f, 0.78f, 0.10f, 0.3f), Color(1.0f, 0.88f, 0.20f, 1.0f));

  // Sparks and dust where shots hit a wall; smoke and fire from the wreck.
  GameObject* hit = GameObject::Create("WallHit");
  // The left houses are centred at x -10 and 8 deep, so their fronts lie at -6; this point is 0.1
  // in front of the second house, and the forward direction set next leads away from the wall.
  hit->transform()->SetPosition({-5.9f, 2.3f, 21.0f});
  hit->transform()->SetForward({1, 0.3f, -0.4f});
  auto* sparks = hit->AddComponent<ParticleSystem>();
  sparks->ApplyPreset(ParticlePreset::Sparks);
  // The preset goes first and these adjust it; in the other order it could overwrite them.
  sparks->looping = true;
  sparks->duration = 0.7f;
  sparks->startSize = 0.14f;
  sparks->stretch = 0.05f;
  sparks->burstCount = 30;
  sparks->emissionRate = 30.0f;
  sparks->Play();
  // A child of the hit, so the dust shares its place and direction.
  GameObject* dustGo = GameObject::Create("WallDust", hit->transform());
  auto* dust = dustGo->AddComponent<ParticleSystem>();
  dust->ApplyPreset(ParticlePreset::Dust);
  dust->looping = true;
  dust->duration = 0.7f;
  dust->Play();

  GameObject* smokeGo = GameObject::Create("WreckSmoke");
  smokeGo->transform()->SetPosition({-2.0f, 1.6f, 40.0f});
  smokeGo->transform()->SetForward(Vector3::up);
  smokeGo->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Smoke);
  // Hangs on the smoke with no offset of its own, so moving the smoke moves the fire too.
  GameObject* fireGo = GameObject::Create("WreckFire", smokeGo->transform());
  fireGo->AddComponent<ParticleSystem>()->ApplyPreset(ParticlePreset::Fire);

  // The HUD over it: hold the right button (or AIM) to look through the scope, release the left
  // button (or FIRE) to shoot.
  HudDemo::Build();
  return true;
}

}  // namespace sl
