#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/FileSystemOps.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Returns no value for a file that cannot be opened, which keeps a missing file apart from an
// empty one. It reads through a plain stream, so looking at the disk does not use up a counted
// call.
std::optional<std::string> Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Appends to the name itself, giving Account.dat.bak; the / operator would make the suffix an
// entry inside a folder.
fs::path With(const fs::path& p, const char* suffix) {
  fs::path r = p;
  r += suffix;
  return r;
}

// Fails the Nth call among the calls that can fail in the field, optionally writes at most a few
// bytes per call or refuses hard links, and before every call checks that the target and its backup
// still hold acceptable content.
class FaultyOps : public eng::FileSystemOps {
 public:
  int failAt = 0;  // 1-based; 0 never
  bool shortWrites = false;
  bool noLinks = false;
  bool noExchange = false;
  int calls = 0;
  bool injected = false;
  std::function<void()> observe;

  int Open(const char* p, int f, mode_t m) override { return Step() ? Fail() : FileSystemOps::Open(p, f, m); }
  ssize_t Read(int fd, void* b, size_t n) override { return Step() ? Fail() : FileSystemOps::Read(fd, b, n); }
  ssize_t Write(int fd, const void* b, size_t n) override {
    if (Step()) return Fail();
    // A short write is a success with a smaller count, so the caller has to go on with the rest.
    return FileSystemOps::Write(fd, b, shortWrites ? std::min<size_t>(n, 3) : n);
  }
  int Fsync(int fd) override { return Step() ? Fail() : FileSystemOps::Fsync(fd); }
  int Close(int fd) override {
    if (Step()) {
      FileSystemOps::Close(fd);  // like Linux: the descriptor is released even when close reports an error
      return Fail();
    }
    return FileSystemOps::Close(fd);
  }
  int Rename(const char* a, const char* b) override { return Step() ? Fail() : FileSystemOps::Rename(a, b); }
  int Exchange(const char* a, const char* b) override {
    if (Step()) return Fail();
    // A refusal counts as a call but not as an injected failure, so the write is expected to find
    // another way and still succeed.
    if (noExchange) {
      errno = EINVAL;
      return -1;
    }
    return FileSystemOps::Exchange(a, b);
  }
  int Link(const char* a, const char* b) override {
    if (Step()) return Fail();
    if (noLinks) {
      errno = EPERM;
      return -1;
    }
    return FileSystemOps::Link(a, b);
  }

 private:
  // The observer runs before the call takes effect, so it sees the state left by the previous one.
  // Just the call whose number equals failAt fails, and the clean-up after it works normally. With
  // failAt at 0 nothing fails, as the count is at least 1 when compared.
  bool Step() {
    if (observe) observe();
    ++calls;
    if (calls == failAt) injected = true;
    return calls == failAt;
  }
  int Fail() {
    errno = EIO;
    return -1;
  }
};

class AtomicFileTest : public ::testing::Test {
 protected:
  // The installed object is a local of the test, so the global pointer must not outlast it, even
  // when an ASSERT leaves the test early.
  void TearDown() override { eng::SetFileSystemOpsForTesting(nullptr); }
  gs::test::TempDir mTemp;
};

struct Scenario {
  const char* name;
  bool targetExists;
  bool oldBackupExists;
  bool keepBackup;
  bool shortWrites;
  bool noLinks;
  bool noExchange = false;
};

TEST_F(AtomicFileTest, EveryFailurePointLeavesOldOrNewContent) {
  const Scenario scenarios[] = {
      {"replace", true, false, false, false, false},
      {"first write", false, false, false, false, false},
      {"replace keeping backup", true, true, true, false, false},
      {"first backup", true, false, true, false, false},
      {"backup without hard links", true, true, true, false, true},
      {"short writes with backup", true, true, true, true, true},
      {"first write with backup", false, false, true, false, false},
      {"backup without exchange", true, true, true, false, false, true},
      {"backup without exchange or hard links", true, true, true, true, true, true},
  };
  const std::string older = "older save";
  // The explicit length keeps the part after the zero byte: 8 + 1 + 11 = 20. Without it the string
  // would end at "old save".
  const std::string oldText = std::string("old save\0with a zero", 20);
  const std::string newText(40, 'n');  // a dozen short writes

  for (const Scenario& s : scenarios) {
    // Run n fails call n. Once n is larger than the number of calls the write makes, nothing is
    // injected, and that clean run ends the sweep.
    for (int n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << s.name << ", failing call " << n);
      // A folder for each run, so no leftover of one failure can affect the next.
      const fs::path dir = mTemp.path() / (std::string(s.name) + std::to_string(n)) / "Save";
      const fs::path target = dir / "Account.dat";
      const fs::path bak = With(target, ".bak");
      fs::create_directories(dir);
      if (s.targetExists) Put(target, oldText);
      if (s.oldBackupExists) Put(bak, older);
      const std::optional<std::string> targetBefore = Slurp(target);
      const std::optional<std::string> bakBefore = Slurp(bak);

      FaultyOps ops;
      ops.failAt = n;
      ops.shortWrites = s.shortWrites;
      ops.noLinks = s.noLinks;
      ops.noExchange = s.noExchange;
      int badMoments = 0;
      ops.observe = [&] {
        const auto t = Slurp(target);
        // At every moment the target holds the old or the new text in full; a missing or
        // half-written file counts as bad if there was one before.
        if (t != targetBefore && t != newText) ++badMoments;
        const auto b = Slurp(bak);
        // The backup may only change from its earlier state to the content being replaced, and
        // never holds the new text.
        if (b != bakBefore && b != targetBefore) ++badMoments;
      };
      eng::SetFileSystemOpsForTesting(&ops);
      const eng::WriteResult r = eng::WriteFileAtomic(target, newText, s.keepBackup);
      eng::SetFileSystemOpsForTesting(nullptr);

      EXPECT_EQ(badMoments, 0);
      // Success is allowed even when a call failed, as long as the new content is in place.
      if (r.ok) {
        EXPECT_EQ(Slurp(target), newText);
        EXPECT_TRUE(r.error.empty());
        if (s.keepBackup && s.targetExists) {
          EXPECT_EQ(Slurp(bak), oldText);
        }
      } else {
        // An error may come only from an injected failure; refused links or exchanges alone must
        // not cause one.
        EXPECT_TRUE(ops.injected);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(Slurp(target), targetBefore);
        const auto b = Slurp(bak);
        // The backup may already have been renewed when a later step failed, so both states are
        // accepted.
        EXPECT_TRUE(b == bakBefore || b == targetBefore);
      }
      if (!s.keepBackup) {
        EXPECT_EQ(Slurp(bak), bakBefore);
      }
      EXPECT_FALSE(fs::exists(With(target, ".tmp")));
      EXPECT_FALSE(fs::exists(With(bak, ".tmp")));

      if (!ops.injected) {
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_GT(n, 3);  // the sweep really went through the calls
        break;
      }
      ASSERT_LT(n, 100000) << "the write never completed";
    }
  }
}

TEST_F(AtomicFileTest, WriteThatMakesNoProgressFailsInsteadOfSpinning) {
  struct Stuck : eng::FileSystemOps {
    // Zero bytes written is no error by itself, so a loop that only looks for negative results
    // would never end.
    ssize_t Write(int, const void*, size_t) override { return 0; }
  } stuck;
  const fs::path target = mTemp.path() / "prefs.json";
  Put(target, "kept");
  eng::SetFileSystemOpsForTesting(&stuck);
  const eng::WriteResult r = eng::WriteFileAtomic(target, "lost");
  eng::SetFileSystemOpsForTesting(nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Slurp(target), "kept");
}

TEST_F(AtomicFileTest, CreatesFoldersAndRoundTripsAnyBytes) {
  const fs::path target = mTemp.path() / "a" / "b" / "c.bin";
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  ASSERT_TRUE(eng::WriteFileAtomic(target, bytes).ok);
  EXPECT_EQ(eng::ReadFile(target), bytes);
  // An empty write must leave an existing file of length zero, which ReadFile tells apart from a
  // missing one.
  ASSERT_TRUE(eng::WriteFileAtomic(target, "").ok);
  EXPECT_EQ(eng::ReadFile(target), "");
  const fs::perms others = fs::perms::group_all | fs::perms::others_all;
  EXPECT_EQ(fs::status(target).permissions() & others, fs::perms::none);  // private storage
}

TEST_F(AtomicFileTest, BackupFollowsEachReplacement) {
  const fs::path target = mTemp.path() / "Account.dat";
  const fs::path bak = With(target, ".bak");
  ASSERT_TRUE(eng::WriteFileAtomic(target, "v1", true).ok);
  // The first write has nothing to replace, so there is nothing to back up. After v2 the backup is
  // v1, and after v3 it is v2.
  EXPECT_FALSE(fs::exists(bak));
  ASSERT_TRUE(eng::WriteFileAtomic(target, "v2", true).ok);
  ASSERT_TRUE(eng::WriteFileAtomic(target, "v3", true).ok);
  EXPECT_EQ(eng::ReadFile(target), "v3");
  EXPECT_EQ(eng::ReadFile(bak), "v2");  // a separate file, not the same inode as the target
}

TEST_F(AtomicFileTest, ReadAndWriteReportProblemsWithoutThrowing) {
  EXPECT_FALSE(eng::ReadFile(mTemp.path() / "missing").has_value());
  EXPECT_FALSE(eng::ReadFile(mTemp.path()).has_value());  // a folder
  Put(mTemp.path() / "plain", "x");
  // The parent in this path is a regular file, so the folder cannot be created, and this must come
  // back as a result with a message.
  const eng::WriteResult r = eng::WriteFileAtomic(mTemp.path() / "plain" / "under-a-file", "y");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  // Appending an empty part leaves a path that ends in a separator and has no file name.
  EXPECT_FALSE(eng::WriteFileAtomic(mTemp.path() / "", "y").ok);
}

}  // namespace
