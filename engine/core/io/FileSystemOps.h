#pragma once
// The few system calls whole-file writes make, behind a seam so tests can make any one of them fail
// (or write short) and check that the player's file survives.
#include <sys/types.h>

#include <cstddef>

namespace eng {

class FileSystemOps {
 public:
  virtual ~FileSystemOps() = default;
  // Same contracts as the POSIX calls: -1 and errno on failure.
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buf, size_t count);
  virtual ssize_t Write(int fd, const void* buf, size_t count);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  // Swaps two existing names in one step; -1 where the file system cannot.
  virtual int Exchange(const char* a, const char* b);
  virtual int Link(const char* from, const char* to);
  virtual int Unlink(const char* path);
};

// The ops in use: the real calls unless a test put its own in place.
FileSystemOps& FileSystem();
// nullptr puts the real calls back. The caller keeps ownership and must outlive its use.
void SetFileSystemOpsForTesting(FileSystemOps* ops);

}  // namespace eng
