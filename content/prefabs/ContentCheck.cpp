/*
 * Walks the parsed layouts document and the level, chapter and unit tables and returns the first
 * fault as one line of text, or an empty string. The layouts are checked first and the tables only
 * once they pass, since level rows are looked up in the document's stages, formations and bosses.
 * The parsed document carries no positions, so a layout fault's line is searched for in the raw
 * text, which therefore has to be the text the document came from. Each helper stops at its first
 * fault and its caller hands that on unchanged.
 */
#include "content/prefabs/ContentCheck.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

#include "content/prefabs/LayoutDecoders.h"
#include "content/prefabs/RegisterContent.h"
#include "content/prefabs/scenes/TableAssets.h"
#include "game/core/TableText.h"

namespace gs::content {

namespace {

using layout::json;

// The number goes behind a fixed "0" in file names and ids ("level_01.csv", "01"), so this scheme
// fits one-digit counts only: a tenth chapter would ask for "level_010.csv".
constexpr int kChapters = 5;
// A minimum, not an exact count: a table with more rows passes.
constexpr int kLevelsPerChapter = 80;

// The line of the last of `keys` found, each searched after the one before ("formations", then
// a formation's name, then "teams"): where a designer looks for the entry.
int LineOfKeys(const std::string& text, std::initializer_list<std::string_view> keys) {
  size_t at = 0, found = 0;
  for (std::string_view key : keys) {
    // The quotes keep a key from matching inside a longer one: "boss" does not stop at "bosses".
    const std::string quoted = "\"" + std::string(key) + "\"";
    const size_t next = text.find(quoted, at);
    if (next == std::string::npos) break;
    found = next;
    at = next + quoted.size();
  }
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(found), '\n'));
}

std::string At(int line, const std::string& what) {
  return std::string(layout::kFormationsFile) + ":" + std::to_string(line) + ": " + what;
}

// A missing key and a value of another type both give null, so callers need one test. The pointer
// leads into `doc` and is good only as long as `doc` is.
const json* Object(const json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_object() ? &*it : nullptr;
}

std::string CheckFormation(const std::string& text, const std::string& name, const json& f,
                           const json& roster, const json& bosses) {
  if (!f.is_object())
    return At(LineOfKeys(text, {"formations", name}), "formation \"" + name + "\" is not an object");
  const auto teams = f.find("teams");
  const auto boss = f.find("boss");
  // Having no "teams" at all is accepted here, because a boss may stand alone; the last test
  // catches a formation with neither.
  if (teams != f.end() && !teams->is_array())
    return At(LineOfKeys(text, {"formations", name, "teams"}),
              "the teams of \"" + name + "\" are not a list");
  if (teams != f.end()) {
    for (const json& t : *teams) {
      // A team that is not an object gets the end iterator, and the test below stops at
      // is_object() before that iterator is read.
      const auto id = t.is_object() ? t.find("id") : t.end();
      if (!t.is_object() || id == t.end() || !id->is_number_integer())
        return At(LineOfKeys(text, {"formations", name, "teams"}),
                  "a team of \"" + name + "\" has no team id");
      // The roster is a JSON object, so its keys are strings: team 7 is looked up as "7".
      if (!roster.contains(std::to_string(id->get<int64_t>())))
        return At(LineOfKeys(text, {"formations", name, "teams"}),
                  "team " + std::to_string(id->get<int64_t>()) + " of \"" + name + "\" is not in the roster");
    }
  }
  if (boss != f.end()) {
    // The line is only looked for when there is a fault to report: the search reads the whole file.
    auto at = [&](const std::string& what) {
      return At(LineOfKeys(text, {"formations", name, "boss"}), what);
    };
    if (!boss->is_object()) return at("the boss of \"" + name + "\" is not an object");
    // Str gives an empty string for a missing name and for one that is not a string, so one test
    // covers both. The unit id below works the same way with 0.
    const std::string kind = layout::Str(*boss, "name");
    if (kind.empty()) return at("the boss of \"" + name + "\" has no name");
    if (!bosses.contains(kind))
      return at("boss \"" + kind + "\" of \"" + name + "\" is not in the bosses list");
    if (layout::Int(*boss, "unitId", 0) <= 0) return at("the boss of \"" + name + "\" has no unit id");
  }
  // An empty list counts as no teams: "teams": [] passes beside a boss and is a fault without one.
  const bool has_teams = teams != f.end() && !teams->empty();
  if (!has_teams && boss == f.end())
    return At(LineOfKeys(text, {"formations", name}), "\"" + name + "\" has no enemies");
  return {};
}

std::string TableAt(const std::string& file, int line, const std::string& what) {
  return "tables/" + file + ":" + std::to_string(line) + ": " + what;
}

// Lines of a table with their 1-based numbers, blank lines and "//" comments left out.
std::vector<std::pair<int, std::string>> Rows(const std::string& text) {
  std::vector<std::pair<int, std::string>> rows;
  const std::vector<std::string> lines = getAllLine(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string t = Trim(lines[i]);
    // The trimmed copy only decides whether the line counts; the line is kept as read, so callers
    // trim the fields they use. Skipped lines still count in the numbering: after one comment line
    // the first row is number 2.
    if (!t.empty() && !t.starts_with("//")) rows.emplace_back(static_cast<int>(i) + 1, lines[i]);
  }
  return rows;
}

std::string CheckLevelTable(const std::string& file, const std::string& text, const json& formations,
                            const json& stages, const json& bosses) {
  const auto rows = Rows(text);
  if (rows.empty()) return TableAt(file, 1, "the table has no levels");
  for (const auto& [line, raw] : rows) {
    const std::vector<std::string> f = SplitFields(raw);
    if (f.size() < 4) return TableAt(file, line, "a level needs its number, stage, formation and colour");
    // The fifth field is optional and stays empty when the row has only four. The colour is
    // counted above but its value is not looked at.
    const std::string stage = Trim(f[1]), enemy = Trim(f[2]), boss = f.size() > 4 ? Trim(f[4]) : "";
    if (stage.empty()) return TableAt(file, line, "the level names no stage");
    if (!stages.contains(stage)) return TableAt(file, line, "stage \"" + stage + "\" is not in the layouts");
    if (enemy.empty()) return TableAt(file, line, "the level names no formation");
    const auto formation = formations.find(enemy);
    if (formation == formations.end())
      return TableAt(file, line, "formation \"" + enemy + "\" is not in the layouts");
    // The rule runs one way: a formation with a boss needs a boss name in the row, while a row may
    // name a listed boss for a formation that has none.
    const bool boss_formation = formation->is_object() && formation->contains("boss");
    if (boss_formation && boss.empty())
      return TableAt(file, line, "formation \"" + enemy + "\" has a boss but the level names none");
    if (!boss.empty() && !bosses.contains(boss))
      return TableAt(file, line, "boss \"" + boss + "\" is not in the layouts");
  }
  if (rows.size() < kLevelsPerChapter)
    return TableAt(file, rows.back().first + 1,
                   "the table ends after " + std::to_string(rows.size()) + " levels; a chapter has " +
                       std::to_string(kLevelsPerChapter));
  return {};
}

std::string ReadShipped(const std::string& file_name) { return LoadTable(file_name).text; }

}  // namespace

std::string LayoutContentError(const std::string& text, const json& doc) {
  if (!doc.is_object()) return At(1, "the top level is not a JSON object");
  for (const char* list : {"roster", "formations", "stages", "bosses"})
    if (!Object(doc, list))
      return At(LineOfKeys(text, {list}), std::string("there is no \"") + list + "\" object");
  // The loop above has returned if a list was missing, so these pointers cannot be null.
  const json& roster = *Object(doc, "roster");
  const json& bosses = *Object(doc, "bosses");
  for (const auto& [name, f] : Object(doc, "formations")->items())
    if (std::string e = CheckFormation(text, name, f, roster, bosses); !e.empty()) return e;
  return {};
}

std::string TableContentError(const json& doc, TableReader read) {
  // Stands in for a list the document lacks: the lookups then fail with an ordinary "not in the
  // layouts" message instead of following a null pointer.
  static const json kEmpty = json::object();
  const json* formations = doc.is_object() ? Object(doc, "formations") : nullptr;
  const json* stages = doc.is_object() ? Object(doc, "stages") : nullptr;
  const json* bosses = doc.is_object() ? Object(doc, "bosses") : nullptr;
  for (int c = 1; c <= kChapters; ++c) {
    const std::string file = "level_0" + std::to_string(c) + ".csv";
    if (std::string e = CheckLevelTable(file, read(file), formations ? *formations : kEmpty,
                                        stages ? *stages : kEmpty, bosses ? *bosses : kEmpty);
        !e.empty())
      return e;
  }
  // Without a chapter's row its enemies fight with no factor and pay the default coins.
  const auto chapters = Rows(read("chapter.csv"));
  // Ids are compared as text, so a row "1" does not count as chapter "01". Row order and repeated
  // ids make no difference.
  std::set<std::string> ids;
  for (const auto& [line, raw] : chapters) {
    const std::vector<std::string> f = SplitFields(raw);
    if (f.size() < 4)
      return TableAt("chapter.csv", line, "a chapter needs its id, health, damage and coin factors");
    ids.insert(Trim(f[0]));
  }
  for (int c = 1; c <= kChapters; ++c)
    if (const std::string id = "0" + std::to_string(c); !ids.count(id))
      return TableAt("chapter.csv", chapters.empty() ? 1 : chapters.back().first + 1,
                     "chapter " + id + " has no row");
  const auto units = Rows(read("unit.csv"));
  if (units.empty()) return TableAt("unit.csv", 1, "the table has no units");
  // Only the number of fields is tested here, not their values.
  for (const auto& [line, raw] : units)
    if (SplitFields(raw).size() < 6)
      return TableAt("unit.csv", line, "a unit needs its id, kind, level, health, damage and attack rate");
  return {};
}

// A missing table file arrives as a TableError; catching it here turns it into the same kind of
// fault text as the rest.
std::string ShippedContentError(const std::string& text, const json& doc) {
  if (std::string e = LayoutContentError(text, doc); !e.empty()) return e;
  try {
    return TableContentError(doc, ReadShipped);
  } catch (const TableError& e) {
    return e.what();
  }
}

std::string ContentError() {
  // Asked first because an error found while decoding the bosses is kept in their table and does
  // not reach the fault string below.
  if (std::string e = LayoutError(); !e.empty()) return e;
  return ShippedLayoutsFault();
}

}  // namespace gs::content
