#include "content/prefabs/LayoutJson.h"

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"

namespace gs::content::layout {

json Parse(const std::string& text, const std::string& file, std::string& error) {
  try {
    json doc = json::parse(text);
    if (doc.is_object()) return doc;
    error = file + ": the top level is not a JSON object";
  } catch (const json::parse_error& e) {
    // The message carries the line and column; the library's bracketed tag says nothing to a designer.
    std::string what = e.what();
    if (const size_t tag_end = what.find("] "); what.starts_with("[json.") && tag_end != std::string::npos)
      what.erase(0, tag_end + 2);
    error = file + ": " + what;
  }
  return nullptr;
}

json Load(const std::string& file, std::string& error) {
  const auto path = eng::StoragePaths::ContentDir() / file;
  auto text = eng::ReadFile(path);
  if (!text) {
    error = file + ": the file is missing (" + path.string() + ")";
    return nullptr;
  }
  return Parse(*text, file, error);
}

float Num(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

int Int(const json& j, const char* key, int fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string Str(const json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace gs::content::layout
