#pragma once
// Seeds from the system's entropy source, for runs that were given no seed: every install and
// every start draws its own game.
#include <cstdint>

namespace eng {

class Entropy {
 public:
  static uint64_t Seed();
};

}  // namespace eng
