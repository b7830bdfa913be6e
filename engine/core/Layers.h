#pragma once
// 32 named layers; physics and queries filter with bit masks of them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Layers {
 public:
  static constexpr int kCount = 32;
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static const std::string& LayerToName(int layer);
  static void Define(int layer, std::string name);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void ResetToDefaults();
};

}  // namespace eng
