#include "content/prefabs/LayoutJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"

namespace gs::content::layout {

namespace {

// 1-based line and column of byte `at` (0-based) of the text.
std::string Where(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  int line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') ++line, line_start = i + 1;
  return std::to_string(line) + ":" + std::to_string(at - line_start + 1);
}

// The library's reason without its bracketed tag and its own position.
std::string Reason(std::string what) {
  if (const size_t tag_end = what.find("] "); what.starts_with("[json.") && tag_end != std::string::npos)
    what.erase(0, tag_end + 2);
  if (const size_t col = what.find("column "); what.starts_with("parse error") && col != std::string::npos)
    if (const size_t colon = what.find(": ", col); colon != std::string::npos) what.erase(0, colon + 2);
  return what;
}

}  // namespace

json Parse(const std::string& text, const std::string& file, std::string& error) {
  // Every way the reader can refuse a document ends here as "<file>:<line>:<column>: <reason>";
  // none may leave the game by an exception.
  try {
    json doc = json::parse(text);
    if (doc.is_object()) return doc;
    error = file + ":1:1: the top level is not a JSON object";
  } catch (const json::parse_error& e) {
    error = file + ":" + Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + Reason(e.what());
  } catch (const json::exception& e) {
    // A number out of range gives no position: find the number it quotes.
    const std::string what = e.what();
    size_t at = 0;
    if (const size_t q = what.find("parsing '"); q != std::string::npos) {
      const std::string token = what.substr(q + 9, what.find('\'', q + 9) - (q + 9));
      if (const size_t found = text.find(token); !token.empty() && found != std::string::npos) at = found;
    }
    error = file + ":" + Where(text, at) + ": " + Reason(what);
  } catch (const std::exception& e) {
    error = file + ":1:1: " + e.what();
  }
  return nullptr;
}

json Load(const std::string& file, std::string& error, std::string* text) {
  const auto path = eng::StoragePaths::ContentDir() / file;
  auto read = eng::ReadFile(path);
  if (!read) {
    error = file + ": the file is missing (" + path.string() + ")";
    return nullptr;
  }
  json doc = Parse(*read, file, error);
  if (text) *text = std::move(*read);
  return doc;
}

float Num(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  // Beyond a float's range the conversion is undefined: such a figure keeps the fallback.
  return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                              : fallback;
}

int Int(const json& j, const char* key, int fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
  }
  const int64_t v = it->get<int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                      : fallback;
}

std::string Str(const json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace gs::content::layout
