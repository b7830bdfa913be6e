/*
 * Checks the queue that carries actions from any thread to the one that calls RunPending. Each run
 * takes the actions already waiting, in order, and leaves those posted meanwhile for the next. The
 * queue is static, so the fixture empties it around each test; a leftover action would refer to
 * locals that are gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/MainThreadDispatcher.h"

namespace {

using eng::MainThreadDispatcher;

class MainThreadDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThreadDispatcher::Clear(); }
  void TearDown() override { MainThreadDispatcher::Clear(); }
};

TEST_F(MainThreadDispatcherTest, RunsInOrderAndDefersWhatIsPostedWhileRunning) {
  std::vector<int> ran;
  MainThreadDispatcher::Post([&] { ran.push_back(1); });
  MainThreadDispatcher::Post([&] {
    ran.push_back(2);
    MainThreadDispatcher::Post([&] { ran.push_back(4); });  // e.g. a reward that opens a panel
  });
  MainThreadDispatcher::Post([&] { ran.push_back(3); });
  // The count is of actions run: 1, 2 and 3 now, while 4 waits for the next call.
  EXPECT_EQ(MainThreadDispatcher::RunPending(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);
  EXPECT_EQ(MainThreadDispatcher::RunPending(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(MainThreadDispatcher::RunPending(), 0u);
}

TEST_F(MainThreadDispatcherTest, PostsFromWorkersRunOnTheMainThreadUnlostAndInOrder) {
  constexpr int kThreads = 4, kEach = 2000;
  const auto mainId = std::this_thread::get_id();
  bool allOnMain = true;
  // One list per worker, written only by the actions and so only where RunPending is called. Order
  // is checked within each worker, not between them.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> done{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        MainThreadDispatcher::Post([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainId;
          seen[t].push_back(i);
        });
      }
      // Counted after the worker's last post, so once all four are in, nothing more will be
      // queued.
      ++done;
    });
  }
  while (done < kThreads) MainThreadDispatcher::RunPending();  // frames go on while the workers post
  for (auto& w : workers) w.join();
  // Picks up what was posted after the loop's last run but before the last worker was counted.
  MainThreadDispatcher::RunPending();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << t;
  }
  EXPECT_TRUE(allOnMain);
}

TEST_F(MainThreadDispatcherTest, ClearDropsQueuedActionsUnrun) {
  int ran = 0;
  MainThreadDispatcher::Post([&] { ++ran; });
  MainThreadDispatcher::Clear();
  EXPECT_EQ(MainThreadDispatcher::RunPending(), 0u);
  EXPECT_EQ(ran, 0);
}

TEST_F(MainThreadDispatcherTest, AThrowingActionDoesNotStopTheOthers) {
  int ran = 0;
  MainThreadDispatcher::Post([] { throw std::runtime_error("handler failed"); });
  MainThreadDispatcher::Post([&] { ++ran; });
  MainThreadDispatcher::Post({});  // an empty action is ignored
  // The throwing action counts as run; the empty one does not.
  EXPECT_EQ(MainThreadDispatcher::RunPending(), 2u);
  EXPECT_EQ(ran, 1);
}

}  // namespace
