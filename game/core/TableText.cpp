/*
 * Turns table text into strings and numbers in layers: getAllLine cuts the text into lines, a
 * TableLine cuts its line into fields once at construction, and its typed getters parse a field on
 * request. The free parsers report failure by returning false; the TableLine getters and
 * ParseIntList turn that into a thrown TableError carrying the table and line.
 */
#include "game/core/TableText.h"

#include <charconv>

namespace gs {

std::vector<std::string> getAllLine(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      // The rest after the last line feed is pushed even when empty, so "a\n" gives two lines, "a"
      // and "".
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// Empty fields are kept so that positions hold: "1,,3" gives three fields, and an empty line gives
// one empty field rather than none.
std::vector<std::string> SplitFields(std::string_view line, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t p = line.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(line.substr(start));
      return out;
    }
    out.emplace_back(line.substr(start, p - start));
    start = p + 1;
  }
}

std::string Trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}

bool ParseIntField(std::string_view s, int& out) {
  const std::string t = Trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over first.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  // Reaching the end is required as well: "12x" parses 12 but stops at the x and fails, with out
  // already changed. A number too large for int fails too.
  return r.ec == std::errc() && r.ptr == e;
}

bool ParseFloatField(std::string_view s, float& out) {
  const std::string t = Trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == e;
}

TableLine::TableLine(std::string table, int line_index, std::string_view text)
    : mTable(std::move(table)), mLine(line_index + 1), mFields(SplitFields(text)) {}

void TableLine::Fail(const std::string& what) const { throw TableError(mTable, mLine, what); }

int TableLine::Int(size_t i, std::string_view what) const {
  int v = 0;
  // Fail does not return, so mFields[i] below is reached only with a valid index; messages count
  // fields from 1.
  if (i >= mFields.size()) Fail("field " + std::to_string(i + 1) + " (" + std::string(what) + ") is missing");
  if (!ParseIntField(mFields[i], v))
    Fail("field " + std::to_string(i + 1) + " (" + std::string(what) + ") is not a whole number: '" +
         Trim(mFields[i]) + "'");
  return v;
}

float TableLine::Float(size_t i, std::string_view what) const {
  float v = 0;
  if (i >= mFields.size()) Fail("field " + std::to_string(i + 1) + " (" + std::string(what) + ") is missing");
  if (!ParseFloatField(mFields[i], v))
    Fail("field " + std::to_string(i + 1) + " (" + std::string(what) + ") is not a number: '" +
         Trim(mFields[i]) + "'");
  return v;
}

std::vector<int> TableLine::Ints(std::string_view what) const {
  std::vector<int> out;
  if (mFields.size() == 1 && Trim(mFields[0]).empty()) return out;  // a blank line holds no values
  // An empty field among others still throws: "1,,3" fails at field 2.
  for (size_t i = 0; i < mFields.size(); ++i) out.push_back(Int(i, what));
  return out;
}

std::vector<float> TableLine::Floats(std::string_view what) const {
  std::vector<float> out;
  if (mFields.size() == 1 && Trim(mFields[0]).empty()) return out;
  for (size_t i = 0; i < mFields.size(); ++i) out.push_back(Float(i, what));
  return out;
}

std::vector<int> ParseIntList(const TableLine& where, std::string_view list, std::string_view what) {
  std::vector<int> out;
  // Blank text is caught first, because SplitFields would give one empty entry, which does not
  // parse.
  if (Trim(list).empty()) return out;
  const auto items = SplitFields(list);
  for (size_t i = 0; i < items.size(); ++i) {
    int v = 0;
    if (!ParseIntField(items[i], v))
      where.Fail(std::string(what) + " entry " + std::to_string(i + 1) + " is not a whole number: '" +
                 Trim(items[i]) + "'");
    out.push_back(v);
  }
  return out;
}

}  // namespace gs
