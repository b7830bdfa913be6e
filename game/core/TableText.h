#pragma once
// Reading the comma-separated balance tables. A field that does not parse raises TableError
// naming the table, the 1-based line and the field, so a bad edit is found at once.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DataError.h"

namespace gs {

class TableError : public DataError {
 public:
  TableError(const std::string& table, int line, const std::string& what)
      : DataError(table + ":" + std::to_string(line) + ": " + what), mTable(table), mLine(line) {}
  const std::string& table() const { return mTable; }
  int line() const { return mLine; }

 private:
  std::string mTable;
  int mLine;
};

// The text split at line feeds; a carriage return before a line feed stays on its line.
std::vector<std::string> getAllLine(std::string_view text);
std::vector<std::string> SplitFields(std::string_view line, char sep = ',');
std::string Trim(std::string_view s);  // spaces, tabs, carriage returns

// One line of a table being read, for parse errors that say where.
class TableLine {
 public:
  TableLine(std::string table, int line_index, std::string_view text);
  size_t size() const { return mFields.size(); }
  const std::string& raw(size_t i) const { return mFields.at(i); }
  std::string Text(size_t i) const { return Trim(mFields.at(i)); }
  int Int(size_t i, std::string_view what) const;
  float Float(size_t i, std::string_view what) const;
  std::vector<int> Ints(std::string_view what) const;      // every field
  std::vector<float> Floats(std::string_view what) const;  // every field
  [[noreturn]] void Fail(const std::string& what) const;
  const std::string& table() const { return mTable; }
  int number() const { return mLine; }  // 1-based

 private:
  std::string mTable;
  int mLine;
  std::vector<std::string> mFields;
};

// Strict number parsing of a trimmed field; false when it is not a whole number.
bool ParseIntField(std::string_view s, int& out);
bool ParseFloatField(std::string_view s, float& out);
// A comma list of integers (boss roller lists); empty text gives an empty list.
std::vector<int> ParseIntList(const TableLine& where, std::string_view list, std::string_view what);

}  // namespace gs
