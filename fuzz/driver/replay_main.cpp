// Stand-in for libFuzzer in ordinary builds: replays the corpus, then a fixed number of seeded
// mutations of it, so every parser's fuzz target also runs as a quick smoke test.
//   fuzz_x [-runs=N] [-seed=S] [corpus folder or file ...]    (other -flags are ignored)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Input = std::vector<uint8_t>;
constexpr size_t kMaxLen = 4096;

struct Rng {
  uint64_t s;
  uint64_t Next() {  // splitmix64
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

bool ReadWhole(const std::filesystem::path& p, Input& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void Collect(const std::filesystem::path& p, std::vector<Input>& corpus) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec)) {
    Input in;
    if (ReadWhole(p, in)) corpus.push_back(std::move(in));
    return;
  }
  if (!std::filesystem::is_directory(p, ec)) return;  // a missing corpus is fine
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
    if (e.is_regular_file(ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());  // same order everywhere, so runs repeat
  for (const auto& f : files) {
    Input in;
    if (ReadWhole(f, in)) corpus.push_back(std::move(in));
  }
}

// Bytes that matter to the text formats the targets parse.
constexpr std::string_view kTokens[] = {
    "{",     "}",          "[",    "]",    "\"",           ":",    ",", "\n", "\r\n", "\\", "\\u", "0", "-1",
    "1e308", "2147483648", "true", "null", "\xEF\xBB\xBF", "\xC3", "=", "."};

void Mutate(Input& d, Rng& rng, const std::vector<Input>& corpus) {
  const int steps = 1 + static_cast<int>(rng.Below(4));
  for (int i = 0; i < steps; ++i) {
    switch (rng.Below(8)) {
      case 0:  // flip a bit
        if (!d.empty()) d[rng.Below(d.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
        break;
      case 1:  // set a byte
        if (!d.empty()) d[rng.Below(d.size())] = static_cast<uint8_t>(rng.Next());
        break;
      case 2:  // insert a random byte
        d.insert(d.begin() + static_cast<std::ptrdiff_t>(rng.Below(d.size() + 1)),
                 static_cast<uint8_t>(rng.Next()));
        break;
      case 3: {  // erase a run
        if (d.empty()) break;
        const size_t at = rng.Below(d.size());
        const size_t n = 1 + rng.Below(std::min<size_t>(16, d.size() - at));
        d.erase(d.begin() + static_cast<std::ptrdiff_t>(at), d.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 4: {  // insert a token
        const std::string_view t = kTokens[rng.Below(std::size(kTokens))];
        d.insert(d.begin() + static_cast<std::ptrdiff_t>(rng.Below(d.size() + 1)), t.begin(), t.end());
        break;
      }
      case 5: {  // duplicate a chunk
        if (d.empty()) break;
        const size_t at = rng.Below(d.size());
        const size_t n = 1 + rng.Below(std::min<size_t>(64, d.size() - at));
        const Input chunk(d.begin() + static_cast<std::ptrdiff_t>(at),
                          d.begin() + static_cast<std::ptrdiff_t>(at + n));
        d.insert(d.begin() + static_cast<std::ptrdiff_t>(rng.Below(d.size() + 1)), chunk.begin(),
                 chunk.end());
        break;
      }
      case 6:  // truncate
        d.resize(rng.Below(d.size() + 1));
        break;
      default: {  // splice with another corpus entry
        if (corpus.empty()) break;
        const Input& other = corpus[rng.Below(corpus.size())];
        const size_t cut = rng.Below(d.size() + 1);
        const size_t from = rng.Below(other.size() + 1);
        d.resize(cut);
        d.insert(d.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
    }
  }
  if (d.size() > kMaxLen) d.resize(kMaxLen);
}

void Run(const Input& d) {
  // A copy on the heap of exactly the right size, so the sanitizers see reads past the end.
  std::vector<uint8_t> exact(d);
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  long runs = 0;
  uint64_t seed = 0x6765617273747269ull;
  std::vector<Input> corpus;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.rfind("-runs=", 0) == 0) {
      runs = std::max(0L, std::strtol(argv[i] + 6, nullptr, 10));
    } else if (a.rfind("-seed=", 0) == 0) {
      seed = std::strtoull(argv[i] + 6, nullptr, 10);
    } else if (!a.empty() && a[0] != '-') {
      Collect(std::filesystem::path(a), corpus);
    }
  }

  for (const Input& in : corpus) Run(in);

  Rng rng{seed};
  for (long r = 0; r < runs; ++r) {
    Input d;
    if (corpus.empty()) {
      d.resize(rng.Below(256));
      for (auto& b : d) b = static_cast<uint8_t>(rng.Next());
    } else {
      d = corpus[rng.Below(corpus.size())];
      Mutate(d, rng, corpus);
    }
    Run(d);
  }
  std::printf("replayed %zu corpus inputs and %ld mutations\n", corpus.size(), runs);
  return 0;
}
