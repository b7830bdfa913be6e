// One broken object never stops the game: an exception out of a component's Start or per-frame
// step is logged once with the component's type and object name, and only that component stops.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Routine.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/log/Log.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Names the one callback in which a Broken component throws, so a single type can cover all four
// phases.
enum class Step { start, fixed, update, late };

struct Broken : Component {
  explicit Broken(Step s) : step(s) {}
  Step step;
  int calls = 0;
  // Each callback passes in its own step, so just the one that matches the chosen step throws. The
  // count goes up before the throw, so a failing call is still counted, and a second call would
  // show as 2.
  void Fail(Step s) {
    if (s != step) return;
    ++calls;
    throw std::runtime_error("gear jammed");
  }
  void Start() override { Fail(Step::start); }
  void FixedUpdate() override { Fail(Step::fixed); }
  void Update() override { Fail(Step::update); }
  void LateUpdate() override { Fail(Step::late); }
};

struct Ticker : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

struct ErrorLines : ::testing::Test {
  gs::test::TestWorld world;
  std::vector<std::string> errors;
  ErrorLines() {
    // The capture holds this and fills errors, so the destructor has to remove it before the
    // vector goes away.
    Log::SetCaptureForTesting([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~ErrorLines() override { Log::SetCaptureForTesting({}); }
};

using BrokenComponent = ErrorLines;

TEST_F(BrokenComponent, IsLoggedOnceAndDisabledWhileTheRestRunsOn) {
  const struct {
    Step step;
    const char* phase;
  } cases[] = {{Step::start, "Start"},
               {Step::fixed, "FixedUpdate"},
               {Step::update, "Update"},
               {Step::late, "LateUpdate"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    // All four cases share one world, and the broken objects of earlier rounds are still in it.
    // With the list emptied here, a late second report from one of them would also break the count
    // of one below.
    errors.clear();
    GameObject* go = GameObject::Create(std::string("Gearbox ") + c.phase);
    Broken* broken = go->AddComponent<Broken>(c.step);
    Ticker* healthy = GameObject::Create("Healthy")->AddComponent<Ticker>();
    world.Frames(5);
    EXPECT_EQ(broken->calls, 1) << "a disabled component is never called again";
    EXPECT_FALSE(broken->enabled());
    EXPECT_EQ(healthy->updates, 5) << "the other objects kept running";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(go->name()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.phase), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("gear jammed"), std::string::npos) << errors[0];
  }
}

// Code that runs outside the component callbacks must reach the same log. The routine throws only
// after its first wait, so the exception comes out of a resume and not out of Start.
TEST_F(ErrorLines, RoutinesAndTweensReportThroughTheLog) {
  TweenSystem::Install(world.engine());
  struct Runner : Component {
    Routine Jam() {
      co_await NextFrame();
      throw std::runtime_error("routine jammed");
    }
    void Start() override { StartRoutine(Jam()); }
  };
  GameObject::Create("Runner")->AddComponent<Runner>();
  Tweens::DelayedCall(0.01f, [] { throw std::runtime_error("tween jammed"); });
  // Five frames of 1/30 s are ample for both: the routine needs one more frame after its start,
  // and the 0.01 s delay is shorter than a single frame.
  world.Frames(5);
  ASSERT_EQ(errors.size(), 2u);
  // The two lines are joined because the test does not fix which of them is logged first.
  std::string all = errors[0] + "\n" + errors[1];
  EXPECT_NE(all.find("routine jammed"), std::string::npos) << all;
  EXPECT_NE(all.find("tween jammed"), std::string::npos) << all;
}

#if GS_ASSERTS
// EXPECT_DEATH runs the statement in a child process and matches its error output against the
// pattern, so the failed check does not end the test run itself.
TEST(AssertDeathTest, AFailedCheckNamesTheExpressionAndStops) {
  const int gears = 2;
  EXPECT_DEATH(GS_ASSERT(gears == 3), "gears == 3");
}
#endif

}  // namespace
