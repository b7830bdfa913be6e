/*
 * Gives each test its own scratch folder, removed with the object, and reads files back as raw
 * bytes.
 */
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/TestWorld.h"

namespace gs::test {

TempDir::TempDir() {
  const auto base = std::filesystem::temp_directory_path();
  std::random_device rd;  // test-only: unique folder names
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("gearstrike-test-" + std::to_string(rd()));
    // False means the name is already taken, so another number is tried; other failures throw.
    if (std::filesystem::create_directory(p)) {
      mPath = p;
      return;
    }
  }
  throw std::runtime_error("cannot create temp dir");
}

std::string ReadFileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(mPath, ec);
}

}  // namespace gs::test
