#include "engine/core/io/StoragePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace eng {
namespace {

std::filesystem::path gDataOverride;

// An environment value, or empty when unset or empty.
std::filesystem::path Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::filesystem::path(v) : std::filesystem::path();
}

// XDG base folders must be absolute; a relative one is ignored, as the XDG rules say.
std::filesystem::path XdgEnv(const char* name) {
  std::filesystem::path p = Env(name);
  return p.is_absolute() ? p : std::filesystem::path();
}

std::filesystem::path Home() {
  if (std::filesystem::path h = Env("HOME"); !h.empty()) return h;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return std::filesystem::current_path();  // no home at all: a service account; stay where we are
}

std::filesystem::path ExeDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

}  // namespace

std::filesystem::path StoragePaths::DataDir() {
  if (!gDataOverride.empty()) return gDataOverride;
  if (std::filesystem::path p = Env("GEARSTRIKE_DATA_DIR"); !p.empty()) return p;
  if (std::filesystem::path p = XdgEnv("XDG_DATA_HOME"); !p.empty()) return p / "gearstrike";
  return Home() / ".local" / "share" / "gearstrike";
}

std::filesystem::path StoragePaths::ConfigDir() {
  if (std::filesystem::path p = XdgEnv("XDG_CONFIG_HOME"); !p.empty()) return p / "gearstrike";
  return Home() / ".config" / "gearstrike";
}

std::filesystem::path StoragePaths::ContentDir() {
  if (std::filesystem::path p = Env("GEARSTRIKE_CONTENT_DIR"); !p.empty()) return p;
  // An installed game reads the content installed beside it, wherever the prefix was moved to, even
  // on the machine that built it (where the source tree is still there).
  const std::filesystem::path installed = (ExeDir() / GS_CONTENT_FROM_EXE).lexically_normal();
  std::error_code ec;
  if (std::filesystem::is_directory(installed, ec)) return installed;
#ifdef GS_CONTENT_DIR
  if (std::filesystem::is_directory(GS_CONTENT_DIR, ec)) return GS_CONTENT_DIR;
#endif
  return installed;
}

void StoragePaths::SetDataDirOverride(const std::filesystem::path& dir) {
  // Made absolute now so a later change of working folder cannot move the save.
  std::error_code ec;
  const std::filesystem::path abs = dir.empty() ? dir : std::filesystem::absolute(dir, ec);
  gDataOverride = ec ? dir : abs;
}

void StoragePaths::ResetForTesting() { gDataOverride.clear(); }

}  // namespace eng
