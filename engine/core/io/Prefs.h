#pragma once
// Small typed key-value store for launch counters and one-off flags, kept apart from the save file in
// <data dir>/prefs.json. Loaded on first use; every change is written (atomically): the changes of
// one frame in one write at its end, a change outside a frame at once.
// Values are typed: reading a key with another type's getter gives the default.
#include <string>
#include <string_view>

namespace eng {

class Prefs {
 public:
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& default_value = "");
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int default_value = 0);
  // Non-finite values are refused (logged) since the file could not hold them.
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float default_value = 0.0f);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the file now; false (and logged) when it could not be written. Values stay in memory.
  static bool Save();

  // Forgets the cached values so the next call reads the file again (from the current data dir).
  static void ResetForTesting();
  // Whether the text is a prefs file this store accepts. No side effects; for fuzzing.
  static bool ParseForTesting(std::string_view text);
};

}  // namespace eng
