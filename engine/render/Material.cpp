/*
 * Builds materials from presets, copies them and resolves their draw order and named properties.
 * Most names live in two maps, one for floats and one for colours, while "_Color" and
 * "_EmissionColor" are routed to the public fields. Missing names read as defaults, so callers
 * that must tell them apart ask HasProperty.
 */
#include "engine/render/Material.h"

namespace sl {

// The texture, its scale and the named property maps are not listed here, though Clone does copy
// them.
void Material::Reflect(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color)
      .Enum("shading", &Material::shading,
            {{"Lit", ShadingMode::Lit}, {"Unlit", ShadingMode::Unlit}, {"Sky", ShadingMode::Sky}})
      .Enum("blend", &Material::blend,
            {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}})
      .Enum("pattern", &Material::pattern,
            {{"None", SurfacePattern::None},
             {"Checker", SurfacePattern::Checker},
             {"Stripes", SurfacePattern::Stripes},
             {"Bricks", SurfacePattern::Bricks},
             {"Noise", SurfacePattern::Noise},
             {"Radial", SurfacePattern::Radial},
             {"Grid", SurfacePattern::Grid}})
      .Field("patternColor", &Material::patternColor)
      .Field("patternScale", &Material::patternScale)
      .Field("emission", &Material::emission)
      .Field("fog", &Material::fog)
      .Field("twoSided", &Material::twoSided)
      .Field("renderQueue", &Material::renderQueue);
}

std::shared_ptr<Material> Material::Lit(const Color& c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

std::shared_ptr<Material> Material::Unlit(const Color& c, BlendMode blend) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->shading = ShadingMode::Unlit;
  m->blend = blend;
  return m;
}

// The three gradient colours go into the named map; the color field keeps its white default.
std::shared_ptr<Material> Material::Sky(const Color& zenith, const Color& horizon, const Color& ground) {
  auto m = std::make_shared<Material>();
  m->SetName("Sky");
  m->shading = ShadingMode::Sky;
  m->fog = false;
  m->SetColor("_SkyColor", zenith);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_GroundColor", ground);
  // Storing the zero makes HasProperty report "_Rotation", which GetFloat alone could not show.
  m->SetFloat("_Rotation", 0.0f);
  return m;
}

// Fields are copied by hand, so a new one must be added here too. The texture pointer is copied,
// not the texture, so both materials share it.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->SetName(name());
  m->color = color;
  m->shading = shading;
  m->blend = blend;
  m->pattern = pattern;
  m->patternColor = patternColor;
  m->patternScale = patternScale;
  m->mainTexture = mainTexture;
  m->textureScale = textureScale;
  m->emission = emission;
  m->fog = fog;
  m->twoSided = twoSided;
  m->renderQueue = renderQueue;
  m->floats_ = floats_;
  m->colors_ = colors_;
  return m;
}

int Material::queue() const {
  // Zero counts as an explicit queue; any negative value falls back to the blend mode's default.
  if (renderQueue >= 0) return renderQueue;
  return transparent() ? 3000 : 2000;
}

void Material::SetFloat(const std::string& n, float v) { floats_[n] = v; }

float Material::GetFloat(const std::string& n) const {
  // Looking up with find leaves the map unchanged, so reading a missing name does not create it.
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& n, const Color& v) {
  // These two names never enter the map, so a property and its field cannot disagree.
  if (n == "_Color") color = v;
  else if (n == "_EmissionColor") emission = v;
  else colors_[n] = v;
}

Color Material::GetColor(const std::string& n) const {
  if (n == "_Color") return color;
  if (n == "_EmissionColor") return emission;
  auto it = colors_.find(n);
  return it == colors_.end() ? Color::white : it->second;
}

bool Material::HasProperty(const std::string& n) const {
  return n == "_Color" || n == "_EmissionColor" || floats_.count(n) || colors_.count(n);
}

}  // namespace sl
