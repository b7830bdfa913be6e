/*
 * Passes each file operation straight to its system call, leaving result and errno untouched,
 * through one replaceable object that FileSystem() hands out.
 */
#include "engine/core/io/FileSystemOps.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace eng {
namespace {
FileSystemOps gReal;
// Never null, since the setter turns null into gReal; FileSystem() can therefore dereference it
// unchecked.
FileSystemOps* gCurrent = &gReal;
}  // namespace

int FileSystemOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystemOps::Read(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }
ssize_t FileSystemOps::Write(int fd, const void* buf, size_t count) { return ::write(fd, buf, count); }
int FileSystemOps::Fsync(int fd) { return ::fsync(fd); }
int FileSystemOps::Close(int fd) { return ::close(fd); }
int FileSystemOps::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystemOps::Exchange(const char* a, const char* b) {
#if defined(__linux__) && defined(SYS_renameat2)
  constexpr unsigned kRenameExchange = 1u << 1;
  // syscall() itself turns a kernel error into -1 and errno, so this fails just like the wrapped
  // calls.
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, kRenameExchange));
#else
  (void)a;
  (void)b;
  // Reported as a refused exchange, which sends a backup-keeping write on to its link-and-rename
  // path.
  errno = ENOSYS;
  return -1;
#endif
}
int FileSystemOps::Link(const char* from, const char* to) { return ::link(from, to); }
int FileSystemOps::Unlink(const char* path) { return ::unlink(path); }

FileSystemOps& FileSystem() { return *gCurrent; }
void SetFileSystemOpsForTesting(FileSystemOps* ops) { gCurrent = ops ? ops : &gReal; }

}  // namespace eng
