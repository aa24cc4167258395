/*
 * Keeps a table of 32 layer names, built on first use, and translates between names, layer numbers
 * and bit masks.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace sl {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  auto& n = Names();
  // Unnamed slots hold empty text, so an empty name is kept from matching them.
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return "";
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = name;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (auto& n : names) {
    int l = NameToLayer(n);
    // Unknown names add no bit. With the initial names, "Water" (4) and "UI" (5) give 16 + 32 =
    // 48.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

}  // namespace sl
