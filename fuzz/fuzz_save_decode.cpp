// Save file decoding: never crashes on any bytes, and whatever decodes encodes back to the same tree.
// The input is tried three ways: as a whole save file; as the decrypted text (encrypted here first,
// so the JSON and tree layers get fuzzed too, which no fuzzer could reach through the cipher); and
// as the decrypted text going straight to the JSON reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/SaveFormat.h"

namespace {

const gs::SaveKey kKey = *gs::SaveFormat::MakeKey("Fixture8");  // the key of the corpus files

void CheckRoundTrip(const gs::DataItem& tree) {
  const std::string file = gs::SaveFormat::EncodeFile(tree, kKey);
  if (!(gs::SaveFormat::DecodeFile(file, kKey) == tree)) __builtin_trap();
}

template <class Fn>
void Try(Fn&& decode) {
  try {
    CheckRoundTrip(decode());
  } catch (const gs::SaveDecodeError&) {
    // refused cleanly: the only allowed failure
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Try([&] { return gs::SaveFormat::DecodeFile(bytes, kKey); });
  Try([&] { return gs::SaveFormat::DecodeFile(gs::SaveFormat::Encrypt(bytes, kKey), kKey); });
  Try([&] { return gs::SaveFormat::FromJsonText(bytes); });
  return 0;
}
