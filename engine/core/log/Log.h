#pragma once
// The engine's diagnostic log (spdlog underneath, fmt-style formatting, to stderr). The game may switch
// it off at start-up; --verbose forces it on. Critical lines always reach stderr.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error, Critical };

class Log {
 public:
  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Emit(LogLevel::Debug, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Emit(LogLevel::Info, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Emit(LogLevel::Warn, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Emit(LogLevel::Error, f, std::forward<Args>(args)...);
  }
  // Not subject to SetEnabled or the minimum level: for failures the player's data depends on.
  template <typename... Args>
  static void Critical(fmt::format_string<Args...> f, Args&&... args) {
    Emit(LogLevel::Critical, f, std::forward<Args>(args)...);
  }

  static void SetEnabled(bool on);
  static bool IsEnabled();  // what the game asked for, or forced on
  static void SetForceEnabled(bool on);
  static void SetMinLevel(LogLevel level);  // default Info
  static bool ShouldLog(LogLevel level);

  // Every line that is written is also handed here (tests check for it); empty function to stop.
  using CaptureFn = std::function<void(LogLevel, std::string_view)>;
  static void SetCaptureForTesting(CaptureFn fn);

  static void Write(LogLevel level, std::string_view message);

  // The last `lines` lines (from the minimum level up) are kept in memory whether or not the log
  // is on, so a bug report can carry what led up to a fault. 0 keeps none (the default).
  static void KeepTail(size_t lines);
  // Oldest first, each "f<frame> [<level>] <message>".
  static std::vector<std::string> Tail();

 private:
  static bool KeepsTail(LogLevel level);
  template <typename... Args>
  static void Emit(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
    if (!ShouldLog(level) && !KeepsTail(level)) return;  // lines nobody keeps cost no formatting
    Write(level, fmt::format(f, std::forward<Args>(args)...));
  }
};

}  // namespace eng
