#include "engine/core/io/AtomicFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/core/io/FileSystemOps.h"

namespace eng {
namespace {

std::string Fail(std::string_view what, const std::filesystem::path& p, int err) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}

// Writes all of bytes, going on after short writes. Empty on success, else the error.
std::string WriteAll(FileSystemOps& fs, int fd, std::string_view bytes, const std::filesystem::path& p) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = fs.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("write", p, errno);
    }
    if (n == 0) return Fail("write", p, EIO);  // no progress: treat as a device error, never spin
    done += static_cast<size_t>(n);
  }
  return {};
}

// Creates (or truncates) path, writes bytes and makes them durable. Removes the file on failure.
std::string WriteDurable(FileSystemOps& fs, const std::filesystem::path& path, std::string_view bytes) {
  // Private storage: readable by the player only.
  const int fd = fs.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail("open", path, errno);
  std::string err = WriteAll(fs, fd, bytes, path);
  if (err.empty() && fs.Fsync(fd) != 0) err = Fail("fsync", path, errno);
  // close can report a late write error (network file systems); the descriptor is gone either way.
  if (fs.Close(fd) != 0 && err.empty()) err = Fail("close", path, errno);
  if (!err.empty()) fs.Unlink(path.c_str());
  return err;
}

std::optional<std::string> ReadAll(FileSystemOps& fs, const std::filesystem::path& path) {
  const int fd = fs.Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[16384];
  for (;;) {
    const ssize_t n = fs.Read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fs.Close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  fs.Close(fd);
  return out;
}

// Puts a copy of target at bak without a moment where bak is missing or partial: a hard link (or, where
// links are refused, a durable copy) under a temporary name, then a rename over the old backup.
std::string KeepBackup(FileSystemOps& fs, const std::filesystem::path& target,
                       const std::filesystem::path& bak) {
  std::filesystem::path staged = bak;
  staged += ".tmp";
  fs.Unlink(staged.c_str());  // a leftover of an earlier crash
  if (fs.Link(target.c_str(), staged.c_str()) != 0) {
    std::optional<std::string> old = ReadAll(fs, target);
    if (!old) return Fail("read", target, errno ? errno : EIO);
    std::string err = WriteDurable(fs, staged, *old);
    if (!err.empty()) return err;
  }
  if (fs.Rename(staged.c_str(), bak.c_str()) != 0) {
    const int e = errno;
    fs.Unlink(staged.c_str());
    return Fail("rename", staged, e);
  }
  return {};
}

void SyncFolder(FileSystemOps& fs, const std::filesystem::path& dir) {
  // Makes the rename itself durable. Some file systems refuse fsync on folders; the new file is in
  // place regardless, so a failure here is not reported as a failed write.
  const int fd = fs.Open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  fs.Fsync(fd);
  fs.Close(fd);
}

// Puts the new save in place and the replaced one at bak with two renames: an exchange of tmp and
// target, then tmp (now the old save) over the backup. False where the exchange is refused (no such
// target, or a file system without it); then nothing has changed.
bool ReplaceByExchange(FileSystemOps& fs, const std::filesystem::path& tmp, const std::filesystem::path& path,
                       const std::filesystem::path& bak, std::string& err) {
  if (fs.Exchange(tmp.c_str(), path.c_str()) != 0) return false;
  if (fs.Rename(tmp.c_str(), bak.c_str()) != 0) {
    const int e = errno;
    // Old save back in place, so a failed call leaves the old file and the old backup.
    if (fs.Exchange(tmp.c_str(), path.c_str()) == 0) err = Fail("rename", tmp, e);
    fs.Unlink(tmp.c_str());
  }
  return true;
}

WriteResult WriteImpl(const std::filesystem::path& path, std::string_view bytes, bool keep_backup) {
  FileSystemOps& fs = FileSystem();
  if (path.filename().empty()) return {false, "not a file path: " + path.string()};
  const std::filesystem::path dir = path.parent_path();

  std::filesystem::path tmp = path;
  tmp += ".tmp";
  std::string first = WriteDurable(fs, tmp, bytes);
  if (!first.empty()) {
    // The folder is made only when the write finds it missing: saves after the first cost no check.
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) return {false, first};
    std::filesystem::create_directories(dir, ec);
    if (ec) return {false, "create folder " + dir.string() + ": " + ec.message()};
    if (std::string err = WriteDurable(fs, tmp, bytes); !err.empty()) return {false, err};
  }

  if (keep_backup) {
    std::filesystem::path bak = path;
    bak += ".bak";
    std::string err;
    if (ReplaceByExchange(fs, tmp, path, bak, err)) {
      if (!err.empty()) return {false, "backup: " + err};
      SyncFolder(fs, dir);
      return {true, {}};
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      if (err = KeepBackup(fs, path, bak); !err.empty()) {
        fs.Unlink(tmp.c_str());
        return {false, "backup: " + err};
      }
    }
  }

  if (fs.Rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    fs.Unlink(tmp.c_str());
    return {false, Fail("rename", tmp, e)};
  }
  SyncFolder(fs, dir);
  return {true, {}};
}

}  // namespace

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, bool keep_backup) {
  try {
    return WriteImpl(path, bytes, keep_backup);
  } catch (const std::exception& e) {
    return {false, std::string("write ") + path.string() + ": " + e.what()};
  }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  try {
    return ReadAll(FileSystem(), path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace eng
