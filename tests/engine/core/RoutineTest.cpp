/*
 * Checks in which frame a coroutine resumes after each kind of wait, and that it ends with its
 * owner. Routines note the frame number whenever they run, and the tests step the world and
 * compare those notes. The count of active routines must fall back to zero whether a routine
 * finishes or is stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
struct Runner : Component {
  std::vector<std::string> log;
  Routine Child() {
    log.push_back("child-begin@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("child-end@" + std::to_string(Time::frameCount()));
  }
  Routine Main() {
    log.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await EndOfFrame();
    log.push_back("eof@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(Time::frameCount()));
    co_await Child();
    log.push_back("after-child@" + std::to_string(Time::frameCount()));
    co_await Seconds(0.1f);
    log.push_back("seconds@" + std::to_string(Time::frameCount()));
  }
};
}  // namespace

TEST(Routines, ResumeAcrossFramesInOrder) {
  gs::test::TestWorld world;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  world.Frames(1);  // frame 1
  r->StartRoutine(r->Main());
  world.Frames(10);
  // StartRoutine runs up to the first wait at once, hence begin@1. A child starts in its parent's
  // frame, and the parent goes on in the frame in which the child ends. The 0.1 s wait takes three
  // frames of 1/30 s, from 4 to 7.
  std::vector<std::string> want{"begin@1",     "eof@2",         "next@3",   "child-begin@3",
                                "child-end@4", "after-child@4", "seconds@7"};
  EXPECT_EQ(r->log, want);
  EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
}

TEST(Routines, StopWhenOwnerDestroyedOrDeactivated) {
  gs::test::TestWorld world;
  auto* a = GameObject::Create("a")->AddComponent<Runner>();
  auto* b = GameObject::Create("b")->AddComponent<Runner>();
  a->StartRoutine(a->Main());
  b->StartRoutine(b->Main());
  Destroy(a->gameObject());
  b->gameObject()->SetActive(false);
  world.Frames(10);
  // Only the entry written before the first wait is there. The log of a is not read, since a has
  // been freed.
  EXPECT_EQ(b->log.size(), 1u);
  EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
}

TEST(Routines, UntilWaitsForPredicate) {
  gs::test::TestWorld world;
  struct W : Component {
    bool flag = false;
    int resumed = -1;
    Routine Wait() {
      co_await Until([this] { return flag; });
      resumed = static_cast<int>(Time::frameCount());
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<W>();
  w->StartRoutine(w->Wait());
  world.Frames(3);
  EXPECT_EQ(w->resumed, -1);
  // Set between frames 3 and 4, so the predicate first holds in frame 4.
  w->flag = true;
  world.Frames(1);
  EXPECT_EQ(w->resumed, 4);
}
