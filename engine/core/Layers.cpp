/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * The methods share one function-local array, so a name set by Define shows up in later lookups
 * and masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace eng {
namespace {
std::array<std::string, Layers::kCount>& names() {
  static std::array<std::string, Layers::kCount> n = [] {
    std::array<std::string, Layers::kCount> a;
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

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names()[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  return layer >= 0 && layer < kCount ? names()[layer] : empty;
}

void Layers::Define(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> list) {
  uint32_t mask = 0;
  for (auto n : list) {
    const int l = NameToLayer(n);
    // Unknown names add no bit. With the default names, "Water" and "UI" give 16 | 32 = 48.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void Layers::ResetToDefaults() {
  for (int i = 6; i < kCount; ++i) names()[i].clear();
  names()[3].clear();
}

}  // namespace eng
