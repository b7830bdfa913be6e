#pragma once
// Reading the JSON layout files of the content folder. A file that does not parse gives an error
// naming the file, line and column; fields of the wrong type keep their fallbacks, so a designer's
// slip in one entry never takes the rest down.
#include <nlohmann/json.hpp>
#include <string>

namespace gs::content::layout {

using nlohmann::json;

// Formations, stage looks, the team roster and the bosses, relative to the content folder.
inline constexpr const char* kFormationsFile = "layouts/formations.json";

// Parses `text`; on failure returns null and sets `error` to "<file>: <what, line and column>".
json Parse(const std::string& text, const std::string& file, std::string& error);
// Reads and parses content/<file>; a missing file is an error too. `text` (if given) keeps what was read.
json Load(const std::string& file, std::string& error, std::string* text = nullptr);

// The tables `build` makes of a parsed document, with the parse error (if any) in mError; empty
// tables when the document did not parse. A content error `build` found stays in mError.
template <class Tables, class Build>
Tables Decode(const json& doc, std::string error, Build build) {
  Tables out = doc.is_object() ? build(doc) : Tables{};
  if (!error.empty()) out.mError = std::move(error);
  return out;
}

float Num(const json& j, const char* key, float fallback);
int Int(const json& j, const char* key, int fallback);
std::string Str(const json& j, const char* key, const std::string& fallback = {});

}  // namespace gs::content::layout
