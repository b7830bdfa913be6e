#pragma once
// Terms × languages from a CSV table (content/loc/*.csv). First row: "Key,English,Chinese,..."; each
// further row a term and its texts. Fields may be quoted ("a, b", with "" for a quote mark).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Localization {
 public:
  // Replace the table. On a malformed table (unclosed quote, no language column) the old one is kept
  // and false returned (logged).
  static bool LoadFile(const std::filesystem::path& path);
  static bool LoadText(std::string_view csv);

  // False (current language unchanged) for a language the table lacks.
  static bool SetCurrentLanguage(const std::string& language);
  static const std::string& CurrentLanguage();  // "English" until set
  static std::vector<std::string> Languages();

  // The current language's text, or the term itself when the term or its text is missing.
  static std::string Translate(const std::string& term);

  // From LC_ALL, LC_MESSAGES or LANG: "English", "Chinese", "Japanese", ...; unknown or unset → "English".
  static std::string SystemLanguage();

  static void ResetForTesting();
};

}  // namespace eng
