#include "engine/core/io/Prefs.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"

namespace eng {
namespace {

using Value = std::variant<std::string, int, float>;
using Table = std::map<std::string, Value>;

constexpr const char* kFileName = "prefs.json";

struct State {
  bool loaded = false;
  bool savePending = false;
  Table values;
};
State& state() {
  static State s;
  return s;
}

// A file is taken whole or not at all: an object whose members are strings, 32-bit integers or finite
// numbers. Anything else means it was not written by us, and is kept aside rather than half-read.
std::optional<Table> Parse(std::string_view text) {
  const nlohmann::json j =
      nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  Table t;
  for (const auto& [key, v] : j.items()) {
    if (v.is_string()) {
      t[key] = v.get<std::string>();
    } else if (v.is_number_integer()) {
      if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t{INT_MAX}
                                 : (v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX))
        return std::nullopt;
      t[key] = static_cast<int>(v.get<int64_t>());
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) return std::nullopt;
      t[key] = static_cast<float>(d);
    } else {
      return std::nullopt;
    }
  }
  return t;
}

std::filesystem::path FilePath() { return StoragePaths::DataDir() / kFileName; }

void KeepDamagedAside(const std::filesystem::path& path) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = path;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(path, aside, ec);
    if (ec)
      Log::Critical("prefs: could not move the damaged file {} aside: {}", path.string(), ec.message());
    else  // reported like a damaged save: the player may want the file back
      Log::Critical("prefs: {} was damaged; kept as {}, starting empty", path.string(), aside.string());
    return;
  }
  Log::Critical("prefs: too many damaged copies beside {}; the file is left in place", path.string());
}

Table& Values() {
  State& s = state();
  if (s.loaded) return s.values;
  s.loaded = true;
  s.values.clear();
  const std::filesystem::path path = FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return s.values;
  std::optional<std::string> text = ReadFile(path);
  std::optional<Table> parsed = text ? Parse(*text) : std::nullopt;
  if (parsed)
    s.values = std::move(*parsed);
  else
    KeepDamagedAside(path);
  return s.values;
}

std::string Serialize(const Table& t) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& entry : t) {
    std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
  }
  // Keys and texts that are not UTF-8 are mended rather than refused, so a save never throws.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

template <typename T>
T Get(const std::string& key, T default_value) {
  const Table& t = Values();
  auto it = t.find(key);
  if (it == t.end()) return default_value;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : default_value;
}

// Every change is written, but the changes of one frame in one write, at its end (each write waits
// for the disk); outside a frame at once.
void SaveSoon() {
  State& s = state();
  if (s.savePending) return;
  s.savePending = true;
  Engine::AtFrameEnd([] {
    state().savePending = false;
    Prefs::Save();
  });
}

void Set(const std::string& key, Value v) {
  Values()[key] = std::move(v);
  SaveSoon();
}

}  // namespace

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& default_value) {
  return Get<std::string>(key, default_value);
}
void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
int Prefs::GetInt(const std::string& key, int default_value) { return Get<int>(key, default_value); }
void Prefs::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warn("prefs: {} = {} refused, only finite numbers are kept", key, value);
    return;
  }
  Set(key, value);
}
float Prefs::GetFloat(const std::string& key, float default_value) { return Get<float>(key, default_value); }
bool Prefs::HasKey(const std::string& key) { return Values().count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (Values().erase(key) != 0) SaveSoon();
}

void Prefs::DeleteAll() {
  Values().clear();
  SaveSoon();
}

bool Prefs::Save() {
  const WriteResult r = WriteFileAtomic(FilePath(), Serialize(Values()));
  if (!r.ok) Log::Error("prefs: not saved: {}", r.error);
  return r.ok;
}

void Prefs::ResetForTesting() {
  state().loaded = false;
  state().values.clear();
}

bool Prefs::ParseForTesting(std::string_view text) {
  std::optional<Table> t = Parse(text);
  if (!t) return false;
  // What we accept we must be able to write and read back unchanged.
  std::optional<Table> again = Parse(Serialize(*t));
  if (!again || *again != *t) std::abort();
  return true;
}

}  // namespace eng
