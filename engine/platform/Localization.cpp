/*
 * Parses CSV text into rows, turns these into a table of texts by term, and looks texts up in the
 * current language's column. LoadFile reads the file and hands over to LoadText, which builds the
 * new table aside and moves it in at the end, so a failed parse changes nothing. The current
 * language is kept as a name, not a column number, so it survives a reload with the columns in
 * another order. If the new table lacks that language, Translate returns the terms themselves.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/log/Log.h"

namespace eng {
namespace {

struct Table {
  std::vector<std::string> languages;                               // header columns after the key
  // LoadText gives each vector exactly one entry per language, which lets Translate index it by
  // column without a check.
  std::unordered_map<std::string, std::vector<std::string>> texts;  // term → one text per language
};

struct State {
  Table table;
  std::string current = "English";
};
State& state() {
  static State s;
  return s;
}

using Row = std::vector<std::string>;

// RFC 4180 style: commas split, quotes wrap fields that hold commas, quotes or line breaks.
std::optional<std::vector<Row>> ParseCsv(std::string_view text) {
  // Left in, a UTF-8 byte order mark would stick to the first field, and an opening quote after it
  // would be read as plain text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Row> rows;
  Row row;
  std::string field;
  // quoted means the scan is inside quotes now; wasQuoted means this field has had its quotes, so
  // only a comma or a line break may follow.
  bool quoted = false, wasQuoted = false;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));  // skip blank lines
    row.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        // A doubled quote stands for one: "say ""hi""" in the file becomes say "hi".
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    // A quote opens a quoted field only at the field's start. Further in, as in 5" gun, it is kept
    // as an ordinary character.
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else if (wasQuoted) {
      return std::nullopt;  // text after a closing quote
    } else {
      field += c;
    }
  }
  if (quoted) return std::nullopt;
  // The last line may lack a line break. After a final break all three tests are false and no
  // extra row is added.
  if (!field.empty() || !row.empty() || wasQuoted) endRow();
  return rows;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so the bytes are taken as unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

bool Localization::LoadText(std::string_view csv) {
  std::optional<std::vector<Row>> rows = ParseCsv(csv);
  if (!rows || rows->empty() || (*rows)[0].size() < 2) {
    Log::Error("localization: the table is malformed or has no language column");
    return false;
  }
  Table t;
  t.languages.assign((*rows)[0].begin() + 1, (*rows)[0].end());
  for (size_t r = 1; r < rows->size(); ++r) {
    Row& row = (*rows)[r];
    if (row[0].empty()) continue;
    std::vector<std::string> texts(t.languages.size());
    // Rows need not match the header's width: missing cells stay empty and extra ones are dropped.
    // With two languages, a row "hi,Hello" gives the texts "Hello" and "".
    for (size_t c = 1; c < row.size() && c <= texts.size(); ++c) texts[c - 1] = std::move(row[c]);
    t.texts.insert_or_assign(std::move(row[0]), std::move(texts));  // a later row wins
  }
  state().table = std::move(t);
  return true;
}

bool Localization::LoadFile(const std::filesystem::path& path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) {
    Log::Error("localization: cannot read {}", path.string());
    return false;
  }
  return LoadText(*text);
}

bool Localization::SetCurrentLanguage(const std::string& language) {
  const auto& langs = state().table.languages;
  if (std::find(langs.begin(), langs.end(), language) == langs.end()) {
    Log::Warn("localization: no language {} in the table", language);
    return false;
  }
  state().current = language;
  return true;
}

const std::string& Localization::CurrentLanguage() { return state().current; }

std::vector<std::string> Localization::Languages() { return state().table.languages; }

std::string Localization::Translate(const std::string& term) {
  const State& s = state();
  auto it = s.table.texts.find(term);
  if (it == s.table.texts.end()) return term;
  const auto& langs = s.table.languages;
  const auto col = std::find(langs.begin(), langs.end(), s.current);
  if (col == langs.end()) return term;
  const std::string& text = it->second[static_cast<size_t>(col - langs.begin())];
  return text.empty() ? term : text;
}

std::string Localization::SystemLanguage() {
  const char* locale = nullptr;
  // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  if (!locale) return "English";
  // "zh_CN.UTF-8" → "zh"
  std::string code = Lower(std::string(locale).substr(0, std::string_view(locale).find_first_of("_.@-")));
  static const std::unordered_map<std::string, std::string> kNames = {
      {"en", "English"}, {"zh", "Chinese"},    {"ja", "Japanese"},  {"ko", "Korean"},     {"fr", "French"},
      {"de", "German"},  {"es", "Spanish"},    {"it", "Italian"},   {"pt", "Portuguese"}, {"ru", "Russian"},
      {"nl", "Dutch"},   {"sv", "Swedish"},    {"pl", "Polish"},    {"tr", "Turkish"},    {"ar", "Arabic"},
      {"th", "Thai"},    {"vi", "Vietnamese"}, {"id", "Indonesian"}};
  auto it = kNames.find(code);
  // Locales that name no language, such as "C.UTF-8" with the code "c", also end up here as
  // English.
  return it == kNames.end() ? "English" : it->second;
}

void Localization::ResetForTesting() {
  state().table = Table{};
  state().current = "English";
}

}  // namespace eng
