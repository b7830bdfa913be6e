/*
 * A formatted line reaches Write, which has two independent outlets: an in-memory ring of recent
 * lines, and the stderr logger followed by the capture function. KeepsTail and ShouldLog decide
 * separately, so the ring can fill while output is switched off. The switches and the minimum
 * level are atomics and the ring has its own mutex, because lines may come from more than one
 * thread.
 */
#include "engine/core/log/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/Time.h"

namespace eng {
namespace {

std::atomic<bool> gEnabled{true};
std::atomic<bool> gForced{false};
std::atomic<int> gMinLevel{static_cast<int>(LogLevel::Info)};
Log::CaptureFn gCapture;

// The ad network's worker may log too.
struct TailRing {
  std::mutex mutex;
  std::deque<std::string> lines;
  // Atomic so that KeepsTail can test it without taking the mutex, which guards the deque.
  std::atomic<size_t> keep{0};
};
TailRing& Ring() {
  static TailRing* ring = new TailRing;  // outlives every static that may log at exit
  return *ring;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Critical:
      return "critical";
  }
  return "info";
}

spdlog::logger& Logger() {
  // Built on first use and never torn down, so lines written during shutdown still go out. The sink
  // is the thread-safe kind because the ad network's worker thread may log.
  static spdlog::logger* logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto* l = new spdlog::logger("gearstrike", std::move(sink));
    l->set_pattern("[%H:%M:%S.%e] [%l] %v");
    l->set_level(spdlog::level::trace);
    l->flush_on(spdlog::level::warn);
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Critical:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::SetEnabled(bool on) { gEnabled = on; }
bool Log::IsEnabled() { return gEnabled || gForced; }
void Log::SetForceEnabled(bool on) { gForced = on; }
void Log::SetMinLevel(LogLevel level) { gMinLevel = static_cast<int>(level); }

bool Log::ShouldLog(LogLevel level) {
  if (level == LogLevel::Critical) return true;
  // Relies on the enumerators rising in severity: with the minimum at Warn (2), Info (1) is
  // refused and Error (3) passes.
  return IsEnabled() && static_cast<int>(level) >= gMinLevel;
}

void Log::SetCaptureForTesting(CaptureFn fn) { gCapture = std::move(fn); }

bool Log::KeepsTail(LogLevel level) {
  return Ring().keep.load(std::memory_order_relaxed) > 0 &&
         (level == LogLevel::Critical || static_cast<int>(level) >= gMinLevel);
}

void Log::KeepTail(size_t lines) {
  TailRing& ring = Ring();
  std::lock_guard<std::mutex> lock(ring.mutex);
  // Set under the lock together with the trim, so 0 both stops the keeping and empties the ring.
  ring.keep = lines;
  while (ring.lines.size() > lines) ring.lines.pop_front();
}

std::vector<std::string> Log::Tail() {
  TailRing& ring = Ring();
  std::lock_guard<std::mutex> lock(ring.mutex);
  return {ring.lines.begin(), ring.lines.end()};
}

void Log::Write(LogLevel level, std::string_view message) {
  if (KeepsTail(level)) {
    TailRing& ring = Ring();
    // Formatted before locking, so the mutex is held just for the push and the trim.
    std::string line = fmt::format("f{} [{}] {}", Time::frameCount(), LevelName(level), message);
    // The trim below reads keep again under the lock, so a KeepTail(0) that ran after the check
    // above still leaves the ring empty.
    std::lock_guard<std::mutex> lock(ring.mutex);
    ring.lines.push_back(std::move(line));
    while (ring.lines.size() > ring.keep) ring.lines.pop_front();
  }
  if (!ShouldLog(level)) return;
  Logger().log(spdlog::source_loc{}, ToSpd(level), spdlog::string_view_t(message.data(), message.size()));
  if (gCapture) gCapture(level, message);
}

}  // namespace eng
