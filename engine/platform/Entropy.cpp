#include "engine/platform/Entropy.h"

#include <chrono>
#include <random>

namespace eng {

uint64_t Entropy::Seed() {
  uint64_t seed = 0;
  try {
    std::random_device device;  // the kernel's source (getrandom) on our platforms
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    // No entropy source at all: the clock still tells two starts apart.
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  return seed;
}

}  // namespace eng
