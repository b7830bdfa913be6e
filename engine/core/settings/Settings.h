#pragma once
// Service endpoints, keys and build-time choices: <content dir>/settings.json holds the shipped
// defaults, and <config dir>/settings.json may override any of them (objects merge key by key, other
// values replace). Loaded on first use. Keys and secrets never reach the log: use DescribeForLog.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Settings {
 public:
  // Reads the two files from StoragePaths. False when the defaults are missing or unreadable (then
  // every getter returns its default). A bad override file is reported and left out.
  static bool Load();
  static bool LoadFiles(const std::filesystem::path& defaults, const std::filesystem::path& overrides);
  // Each problem of the last load as "<file>:<line>: <reason>" (also logged as errors).
  static const std::vector<std::string>& LoadErrors();

  // Dotted paths ("ads.fillRate"). A missing key or a value of another type gives the default.
  static std::string GetString(std::string_view path, const std::string& default_value = "");
  static int GetInt(std::string_view path, int default_value = 0);           // integers only, within int
  static float GetFloat(std::string_view path, float default_value = 0.0f);  // any number
  static bool GetBool(std::string_view path, bool default_value = false);
  static std::vector<std::string> GetStringList(std::string_view path);  // the strings of an array
  static const nlohmann::json& Json();
  // Merges values over the loaded ones for this run only, as the override file would (a replay
  // puts back the settings its run was played with).
  static void Overlay(const nlohmann::json& values);

  // A key whose last segment contains "key", "secret" or "token", in any case.
  static bool IsSecretKey(std::string_view path);
  // One "path = value" line per setting, secrets (and everything under a secret key) as ***.
  static std::string DescribeForLog();

  // Parses one settings file's text; on failure error names the file and line. Exposed for fuzzing.
  static std::optional<nlohmann::json> ParseText(std::string_view text, std::string_view file_name,
                                                 std::string* error);
  static void ResetForTesting();
};

}  // namespace eng
