/*
 * Two JSON files are merged into one tree in memory, and typed getters walk that tree by dotted
 * path. LoadFiles resets the shared state, reads the defaults and merges the overrides over them;
 * file and parse problems are logged and collected for LoadErrors. Root loads the files on first
 * access, so getters need no set-up call, while LoadErrors returns the state as it stands and
 * starts no load.
 */
#include "engine/core/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"

namespace eng {
namespace {

using nlohmann::json;

struct State {
  bool loaded = false;
  json values = json::object();
  std::vector<std::string> errors;
};
State& state() {
  static State s;
  return s;
}

const json& Root() {
  if (!state().loaded) Settings::Load();
  return state().values;
}

int LineOf(std::string_view text, size_t byte) {
  const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// nlohmann's message starts with its own tag and position; keep only the reason.
std::string Reason(const char* what) {
  std::string_view s(what);
  // A message with a position is cut after the colon that follows the column number; one without
  // loses just its bracketed tag, and a text matching neither is returned whole.
  if (const size_t col = s.find("column "); col != std::string_view::npos) {
    if (const size_t colon = s.find(": ", col); colon != std::string_view::npos)
      return std::string(s.substr(colon + 2));
  }
  if (s.rfind("[json.exception.", 0) == 0) {
    if (const size_t close = s.find("] "); close != std::string_view::npos)
      return std::string(s.substr(close + 2));
  }
  return std::string(s);
}

// Recurses only where both sides hold an object. Base {"ads":{"a":1,"b":2}} with over
// {"ads":{"b":3}} keeps a at 1 and sets b to 3. Arrays are replaced whole, and a null in over is
// stored as a value, not taken as a removal.
void Merge(json& base, const json& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    auto b = base.find(it.key());
    if (b != base.end() && b->is_object() && it->is_object())
      Merge(*b, *it);
    else
      base[it.key()] = *it;
  }
}

// The result points into the shared tree, so use it before the next load, Overlay or reset.
const json* Find(std::string_view path) {
  const json* node = &Root();
  while (true) {
    const size_t dot = path.find('.');
    const std::string_view seg = path.substr(0, dot);
    // An empty segment, as in "", "a..b" or "a.", finds nothing. Arrays cannot be stepped into,
    // and a key that itself contains a dot cannot be reached.
    if (seg.empty() || !node->is_object()) return nullptr;
    auto it = node->find(seg);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    path.remove_prefix(dot + 1);
  }
}

void Describe(const json& node, const std::string& path, std::string& out) {
  // Tested before descending, so a secret key that holds an object or array gives a single masked
  // line and its contents are never visited.
  if (!path.empty() && Settings::IsSecretKey(path)) {
    out += path + " = ***\n";
  } else if (node.is_object() && !node.empty()) {
    for (auto it = node.begin(); it != node.end(); ++it)
      Describe(*it, path.empty() ? it.key() : path + "." + it.key(), out);
  } else if (node.is_array() && !node.empty()) {
    for (size_t i = 0; i < node.size(); ++i) Describe(node[i], path + "[" + std::to_string(i) + "]", out);
  } else {
    // Empty objects and arrays land here too and print as {} or []. The replace handler keeps dump
    // from throwing on invalid UTF-8.
    out += path + " = " + node.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  }
}

void Report(std::string message) {
  Log::Error("settings: {}", message);
  state().errors.push_back(std::move(message));
}

// The object in the file, or nullopt (reported) when it is missing, unreadable or not an object.
std::optional<json> ReadObject(const std::filesystem::path& file, bool must_exist) {
  std::error_code ec;
  if (!must_exist && !std::filesystem::exists(file, ec)) return std::nullopt;
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    Report(file.string() + ": cannot be read");
    return std::nullopt;
  }
  std::string error;
  std::optional<json> j = Settings::ParseText(*text, file.string(), &error);
  if (!j) Report(error);
  return j;
}

}  // namespace

std::optional<json> Settings::ParseText(std::string_view text, std::string_view file_name,
                                        std::string* error) {
  std::string message;
  try {
    json j = json::parse(text.begin(), text.end());
    if (j.is_object()) return j;
    message = std::string(file_name) + ":1: the top level is not an object";
  } catch (const json::parse_error& e) {
    // parse_error carries a byte position and must be caught ahead of its base class
    // json::exception, or the handler below would take it.
    message = std::string(file_name) + ":" + std::to_string(LineOf(text, e.byte)) + ": " + Reason(e.what());
  } catch (const json::exception& e) {
    // A number too large for a double: no position is given, so find the number it quotes.
    std::string line;
    const std::string_view what(e.what());
    if (const size_t q = what.find("parsing '"); q != std::string_view::npos) {
      // The 9 skips the length of "parsing '", so a message quoting '1e999' yields the token
      // 1e999. If the text does not contain the token, the error simply carries no line.
      const std::string_view token = what.substr(q + 9, what.find('\'', q + 9) - (q + 9));
      if (const size_t at = text.find(token); !token.empty() && at != std::string_view::npos)
        line = ":" + std::to_string(LineOf(text, at + 1));
    }
    message = std::string(file_name) + line + ": " + Reason(e.what());
  }
  if (error) *error = std::move(message);
  return std::nullopt;
}

bool Settings::LoadFiles(const std::filesystem::path& defaults, const std::filesystem::path& overrides) {
  State& s = state();
  // Set before reading, so a failed load is not tried again by every getter through Root.
  s.loaded = true;
  s.values = json::object();
  s.errors.clear();
  std::optional<json> base = ReadObject(defaults, /*must_exist=*/true);
  if (base) s.values = std::move(*base);
  // Merged even when the defaults failed; the tree then holds the overrides alone and the result
  // is still false.
  if (std::optional<json> over = ReadObject(overrides, /*must_exist=*/false)) Merge(s.values, *over);
  return base.has_value();
}

bool Settings::Load() {
  return LoadFiles(StoragePaths::ContentDir() / "settings.json", StoragePaths::ConfigDir() / "settings.json");
}

const std::vector<std::string>& Settings::LoadErrors() { return state().errors; }

std::string Settings::GetString(std::string_view path, const std::string& default_value) {
  const json* v = Find(path);
  return v && v->is_string() ? v->get<std::string>() : default_value;
}

int Settings::GetInt(std::string_view path, int default_value) {
  const json* v = Find(path);
  if (!v || !v->is_number_integer()) return default_value;
  // nlohmann stores parsed non-negative integers as unsigned, so they need their own range check:
  // 3000000000 is above INT_MAX and gives the default. A value written as 3.0 is a float and was
  // already refused above.
  if (v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    return u <= uint64_t{INT_MAX} ? static_cast<int>(u) : default_value;
  }
  const int64_t i = v->get<int64_t>();
  return (i >= INT_MIN && i <= INT_MAX) ? static_cast<int>(i) : default_value;
}

float Settings::GetFloat(std::string_view path, float default_value) {
  const json* v = Find(path);
  if (!v || !v->is_number()) return default_value;
  const double d = v->get<double>();
  // The bound is the largest finite float, so 1e39, a valid double, gives the default instead of
  // an out-of-range cast.
  return std::isfinite(d) && std::fabs(d) <= 3.4028234663852886e38 ? static_cast<float>(d) : default_value;
}

bool Settings::GetBool(std::string_view path, bool default_value) {
  const json* v = Find(path);
  return v && v->is_boolean() ? v->get<bool>() : default_value;
}

std::vector<std::string> Settings::GetStringList(std::string_view path) {
  std::vector<std::string> out;
  const json* v = Find(path);
  if (!v || !v->is_array()) return out;
  // Other elements are skipped, so positions in the result may differ from those in the array.
  for (const json& e : *v)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

const nlohmann::json& Settings::Json() { return Root(); }

void Settings::Overlay(const nlohmann::json& values) {
  // Forces the first load now; if it came later, it would reset the tree and wipe out the overlay.
  Root();
  if (values.is_object()) Merge(state().values, values);
}

bool Settings::IsSecretKey(std::string_view path) {
  const size_t dot = path.rfind('.');
  std::string last(dot == std::string_view::npos ? path : path.substr(dot + 1));
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which a plain char may hold.
  std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
  return last.find("key") != std::string::npos || last.find("secret") != std::string::npos ||
         last.find("token") != std::string::npos;
}

std::string Settings::DescribeForLog() {
  std::string out;
  Describe(Root(), "", out);
  return out;
}

void Settings::ResetForTesting() {
  State& s = state();
  s.loaded = false;
  s.values = json::object();
  s.errors.clear();
}

}  // namespace eng
