#pragma once
// Whole-file reads and crash-safe whole-file writes. The live file is never truncated: a write goes to
// "<name>.tmp", is flushed to disk and renamed over the target, so after a crash or a failed call the
// target holds either the old or the new bytes, never a mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct WriteResult {
  bool ok = false;
  std::string error;  // what failed and why; empty when ok
  explicit operator bool() const { return ok; }
};

// Creates missing parent folders. With keep_backup the file being replaced is first kept as
// "<name>.bak" (the target itself is untouched until the final rename). On failure the target and any
// earlier backup are intact and no temporary file is left. Never throws.
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                            bool keep_backup = false);

// The whole file, or nullopt when it is missing or cannot be read. Never throws.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace eng
