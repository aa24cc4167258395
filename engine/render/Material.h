#pragma once
// How a surface looks: colour, lit or unlit, blending, a procedural pattern or a texture, and
// named float and colour properties ("_Color" is the main colour; skies read "_Rotation",
// "_SkyColor", "_HorizonColor" and "_GroundColor"). Shared by renderers as an asset;
// Renderer::material() hands out a per-renderer copy.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace sl {

enum class ShadingMode { Lit, Unlit, Sky };
enum class BlendMode { Opaque, Transparent, Additive };
// Patterns are laid in world space on the face's plane, patternScale repeats per unit.
enum class SurfacePattern { None, Checker, Stripes, Bricks, Noise, Radial, Grid };

class Material : public Object {
  SL_OBJECT(Material, Object)

 public:
  Material() = default;

  // A lit, opaque material of one colour.
  static std::shared_ptr<Material> Lit(const Color& color);
  // An unlit material (effects, lines, markers).
  static std::shared_ptr<Material> Unlit(const Color& color, BlendMode blend = BlendMode::Opaque);
  // A sky gradient from the horizon up to the zenith, and below the horizon to the ground colour.
  static std::shared_ptr<Material> Sky(const Color& zenith, const Color& horizon, const Color& ground);

  // A copy with every field and property.
  std::shared_ptr<Material> Clone() const;

  Color color = Color::white;
  ShadingMode shading = ShadingMode::Lit;
  BlendMode blend = BlendMode::Opaque;
  SurfacePattern pattern = SurfacePattern::None;
  Color patternColor = Color::black;  // mixed over the colour by the pattern, by its alpha
  float patternScale = 1.0f;          // pattern repeats per world unit, > 0
  std::shared_ptr<Texture2D> mainTexture;  // multiplies the colour; sampled with the mesh uvs
  Vector2 textureScale{1.0f, 1.0f};
  Color emission = Color::black;  // added after lighting
  bool fog = true;                // fades into the distance fog
  bool twoSided = false;          // draws back faces too
  int renderQueue = -1;           // draw order; -1: 2000 when opaque, 3000 when blended

  int queue() const;
  bool transparent() const { return blend != BlendMode::Opaque; }

  // Named properties; "_Color" reads and writes color, "_EmissionColor" emission.
  void SetFloat(const std::string& name, float value);
  // 0 when the material has no float of that name.
  float GetFloat(const std::string& name) const;
  void SetColor(const std::string& name, const Color& value);
  // White when the material has no colour of that name.
  Color GetColor(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

 private:
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, Color> colors_;
};

}  // namespace sl
