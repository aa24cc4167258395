#pragma once
// Layer numbers 0-31 and masks over them; names come from content.
#include <string>
#include <vector>

namespace sl {

struct LayerMask {
  int value = -1;  // all layers

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const { return (value & (1 << layer)) != 0; }

  static constexpr int kIgnoreRaycast = 2;
  // Every layer but layer 2 ("Ignore Raycast").
  static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycast);
  static constexpr int AllLayers = -1;

  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, const std::string& name);
  static int GetMask(const std::vector<std::string>& names);
};

}  // namespace sl
