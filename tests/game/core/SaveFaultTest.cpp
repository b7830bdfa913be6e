#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/io/FileSystemOps.h"
#include "tests/game/core/SaveTestSupport.h"

using namespace gs;
using gs::test::SaveStoreTest;

namespace {

using SaveFaults = SaveStoreTest;

enum class Op { kOpen, kWrite, kFsync, kClose, kRename, kExchange, kLink };

// Fails the n-th call of one kind of system call (1-based) with err; with `short_write` that call
// writes one byte instead, and every later write of the same save fails, as on a full disk.
struct FailNth : eng::FileSystemOps {
  FailNth(Op op, int n, int err, bool short_write) : mOp(op), mN(n), mErr(err), mShort(short_write) {}
  bool Hit(Op op) {
    if (op != mOp) return false;
    ++mCalls;
    return mCalls == mN || (mShort && mCalls > mN);
  }
  int Fail() { return errno = mErr, -1; }
  int Open(const char* p, int f, mode_t m) override {
    return Hit(Op::kOpen) ? Fail() : FileSystemOps::Open(p, f, m);
  }
  ssize_t Write(int fd, const void* b, size_t c) override {
    if (!Hit(Op::kWrite)) return FileSystemOps::Write(fd, b, c);
    if (mShort && mCalls == mN && c > 1) return FileSystemOps::Write(fd, b, 1);
    return Fail();
  }
  int Fsync(int fd) override { return Hit(Op::kFsync) ? Fail() : FileSystemOps::Fsync(fd); }
  int Close(int fd) override {
    if (!Hit(Op::kClose)) return FileSystemOps::Close(fd);
    FileSystemOps::Close(fd);  // the descriptor is gone either way
    return Fail();
  }
  int Rename(const char* a, const char* b) override {
    return Hit(Op::kRename) ? Fail() : FileSystemOps::Rename(a, b);
  }
  int Exchange(const char* a, const char* b) override {
    return Hit(Op::kExchange) ? Fail() : FileSystemOps::Exchange(a, b);
  }
  int Link(const char* a, const char* b) override {
    return Hit(Op::kLink) ? Fail() : FileSystemOps::Link(a, b);
  }

  Op mOp;
  int mN, mErr;
  bool mShort;
  int mCalls = 0;
};

}  // namespace

// Every failing call of every save step, one at a time, until a save gets through untouched: the
// file on disk is always the old or the new save, the status says which, and the next save works.
TEST_F(SaveFaults, EveryFailingCallLeavesTheOldOrTheNewSave) {
  const struct {
    const char* what;
    Op op;
    int err;
    bool short_write;
  } cases[] = {
      {"open", Op::kOpen, EACCES, false},
      {"write, disk full", Op::kWrite, ENOSPC, false},
      {"write, I/O error", Op::kWrite, EIO, false},
      {"short write, then full", Op::kWrite, ENOSPC, true},
      {"fsync", Op::kFsync, EIO, false},
      {"close", Op::kClose, EIO, false},
      {"rename", Op::kRename, EIO, false},
      {"exchange (not on this file system)", Op::kExchange, EINVAL, false},
      {"link (no hard links)", Op::kLink, EPERM, false},
  };
  int value = 0;
  for (const auto& c : cases) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(c.what) + ", call " + std::to_string(n));
      ASSERT_LT(n, 50);
      const std::string old_value = std::to_string(value);
      store->AddData("Account.Money", old_value, "");
      ASSERT_TRUE(store->SaveDataItem("Account", "Account.dat"));  // twice, so a backup exists
      ASSERT_TRUE(store->SaveDataItem("Account", "Account.dat"));
      const std::string new_value = std::to_string(++value);
      store->AddData("Account.Money", new_value, "");

      FailNth ops(c.op, n, c.err, c.short_write);
      eng::SetFileSystemOpsForTesting(&ops);
      const bool saved = store->SaveDataItem("Account", "Account.dat");
      eng::SetFileSystemOpsForTesting(nullptr);

      const std::string on_disk = MoneyIn("Account.dat");
      EXPECT_TRUE(on_disk == old_value || on_disk == new_value) << on_disk;
      EXPECT_EQ(on_disk, saved ? new_value : old_value);
      EXPECT_EQ(store->lastSaveStatus().mOk, saved);
      EXPECT_EQ(store->lastSaveStatus().mError.empty(), saved);
      EXPECT_EQ(MoneyIn("Account.dat.bak"), old_value);  // the backup is the previous good save
      EXPECT_FALSE(std::filesystem::exists(SaveFile("Account.dat.tmp")));

      ASSERT_TRUE(store->SaveDataItem("Account", "Account.dat"));  // the next save tries again
      EXPECT_EQ(MoneyIn("Account.dat"), new_value);
      EXPECT_TRUE(store->lastSaveStatus().mOk);
      if (saved && ops.mCalls < n) break;  // the n-th call never came: every call has failed once
    }
  }
}

TEST_F(SaveFaults, FailuresAreCountedReportedAndClearedByTheNextSave) {
  store->AddData("Account.Money", "1", "");
  ASSERT_TRUE(store->SaveDataItem("Account", "Account.dat"));
  FailNth ops(Op::kWrite, 1, ENOSPC, true);  // disk stays full
  eng::SetFileSystemOpsForTesting(&ops);
  store->AddData("Account.Money", "2", "");
  EXPECT_FALSE(store->SaveDataItem("Account", "Account.dat"));
  EXPECT_FALSE(store->SaveDataItem("Account", "Account.dat"));
  eng::SetFileSystemOpsForTesting(nullptr);
  EXPECT_EQ(store->lastSaveStatus().mFailuresInARow, 2);
  EXPECT_NE(store->lastSaveStatus().mError.find("No space left"), std::string::npos)
      << store->lastSaveStatus().mError;
  EXPECT_EQ(MoneyIn(), "1");
  EXPECT_TRUE(store->SaveDataItem("Account", "Account.dat"));
  EXPECT_EQ(store->lastSaveStatus().mFailuresInARow, 0);
  EXPECT_EQ(MoneyIn(), "2");
}

// A child process saves in a loop and is killed at random moments; whatever survives must load.
TEST_F(SaveFaults, KilledWhileSavingLeavesALoadableSave) {
  store->AddData("Account.Money", "0", "");
  for (int i = 0; i < 30; ++i) store->AddData("Account.Key" + std::to_string(i), std::string(40, 'v'), "");
  ASSERT_TRUE(store->SaveDataItem("Account", "Account.dat"));
  std::mt19937 rng(7);
  long last = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      for (long v = last + 1; std::chrono::steady_clock::now() < stop; ++v) {
        store->AddData("Account.Money", std::to_string(v), "");
        store->SaveDataItem("Account", "Account.dat");
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));

    const std::string money = MoneyIn("Account.dat");
    ASSERT_FALSE(money.empty()) << "Account.dat does not load";
    const long now = std::stol(money);
    EXPECT_GE(now, last);  // never older than what an earlier round left
    last = now;
    if (std::filesystem::exists(SaveFile("Account.dat.bak"))) {
      EXPECT_FALSE(MoneyIn("Account.dat.bak").empty());
    }
  }
  EXPECT_GT(last, 0);  // the children did get saves through
}
