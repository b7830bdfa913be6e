/*
 * Checks tweens and sequences by running a test world for a counted number of frames and comparing
 * the tweened values, the callbacks and the number of live tweens. A frame is 1/30 s, so durations
 * turn into frame counts: 0.1 s is 3 frames and 0.5 s is 15. Most tests tween a plain float held
 * in a Box and count completions in local variables that the callbacks capture. Tests that change
 * the time scale do so before they run frames, to put a whole timeline into one step or to stop
 * game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

struct Tweening : ::testing::Test {
  gs::test::TestWorld world;
  Tweening() { TweenSystem::Install(world.engine()); }
  static int Frame() { return static_cast<int>(Time::frameCount()); }
};

// A float to tween. The getter and setter capture this, so a Box must stay where it is and outlive
// its tween.
struct Box {
  float value = 0;
  Tween To(float end, float duration) {
    return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

}  // namespace

TEST(Eases, EndsAndMidpoints) {
  struct Case {
    Ease ease;
    float mid;
  };
  // Expected values at 0.5: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad its mirror, 1 - 0.25 = 0.75.
  // InBack and OutBack mirror each other the same way, so their two values add up to 1.
  const Case cases[] = {
      {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},
      {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
      {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
      {Ease::InOutSine, 0.5f},     {Ease::OutSine, 0.70710678f},
      {Ease::OutBack, 1.0876975f},  // overshoots on the way
      {Ease::InBack, -0.0876975f}, {Ease::OutBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.mid, 1e-5f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 2.0f), 1.0f);  // clamped
  }
  EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
  EXPECT_FALSE(EaseFromName("inoutsine").has_value());
}

TEST_F(Tweening, FloatReachesItsEndExactlyAndCompletesOnce) {
  Box box;
  int completes = 0;
  Tween t = box.To(10, 0.5f).OnComplete([&] { ++completes; });
  world.Frames(7);  // 0.2333 s: OutQuad of 0.4667
  // No ease was set, so this also pins OutQuad as the default: 10 * (1 - (8/15)^2) is about 7.16.
  EXPECT_NEAR(box.value, 10 * (1 - (1 - 7 / 15.0f) * (1 - 7 / 15.0f)), 1e-3f);
  EXPECT_TRUE(t.IsActive());
  world.Frames(8);  // 15 frames = 0.5 s
  EXPECT_EQ(box.value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  world.Frames(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, StartValueIsReadWhenTheDelayEnds) {
  Box box;
  box.To(10, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
  world.Frames(3);
  EXPECT_EQ(box.value, 0.0f);  // still waiting
  box.value = 6;               // moved by someone else before the tween starts
  world.Frames(6);             // 0.3 s: half way from 6
  // The delay ends after 6 frames, leaving 3 of the tween's own 6: 6 + (10 - 6) / 2 = 8. A start
  // value read at creation would give 5.
  EXPECT_NEAR(box.value, 8.0f, 1e-3f);
}

TEST_F(Tweening, ZeroDurationCompletesOnTheNextUpdate) {
  Box box;
  int completes = 0;
  box.To(3, 0).OnComplete([&] { ++completes; });
  EXPECT_EQ(box.value, 0.0f);
  world.Frames(1);
  EXPECT_EQ(box.value, 3.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, KillByIdStopsOnlyThoseTagged) {
  Box a1, a2, b;
  int completes = 0;
  a1.To(1, 0.5f).SetId("a").OnComplete([&] { ++completes; });
  a2.To(1, 0.5f).SetId("a").OnComplete([&] { ++completes; });
  b.To(1, 0.5f).SetId("b").OnComplete([&] { ++completes; });
  world.Frames(3);
  // Both "a" tweens started together with the same end and duration, so one frozen value serves
  // for the two.
  const float frozen = a1.value;
  EXPECT_EQ(Tweens::Kill("a"), 2);
  EXPECT_FALSE(Tweens::IsActive("a"));
  EXPECT_TRUE(Tweens::IsActive("b"));
  world.Frames(20);
  EXPECT_EQ(a1.value, frozen);
  EXPECT_EQ(a2.value, frozen);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_EQ(completes, 1);
  // Kill with complete jumps to the end and reports it.
  Box c;
  c.To(5, 1).SetId("c").OnComplete([&] { ++completes; });
  // No frame has run since the tween was made, so the end value and the callback must come from
  // Kill itself.
  EXPECT_EQ(Tweens::Kill("c", true), 1);
  EXPECT_EQ(c.value, 5.0f);
  EXPECT_EQ(completes, 2);
}

TEST_F(Tweening, KillAllInsideACallbackSparesTweensMadeAfterIt) {
  // The between-battles rebuild: a step stops everything, then starts its own fade.
  Box other, fade;
  bool otherDone = false, fadeDone = false;
  other.To(1, 1).OnComplete([&] { otherDone = true; });
  Tweens::Sequence().AppendInterval(0.1f).AppendCallback([&] {
    EXPECT_EQ(Tweens::KillAll(), 2);  // the other tween and this very sequence
    fade.To(1, 0.2f).OnComplete([&] { fadeDone = true; });
  });
  world.Frames(3);
  // Only the fade is left: it was made after KillAll, in the same callback, on frame 3.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // Runs to frame 33, past frame 30 where the other tween would have completed.
  world.Frames(30);
  EXPECT_FALSE(otherDone);
  EXPECT_TRUE(fadeDone);
  EXPECT_EQ(fade.value, 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, DestroyedTargetEndsSilently) {
  GameObject* go = GameObject::Create("card");
  GameObject* holder = GameObject::Create("holder");
  Box box;
  int completes = 0;
  Tweens::Scale(go->transform(), 2.0f, 0.5f).OnComplete([&] { ++completes; });
  // A tween over plain functions knows no object to watch, so SetTarget ties it to the holder's
  // life. The Scale tween above needs no such call.
  box.To(1, 0.5f).SetTarget(holder->transform()).OnComplete([&] { ++completes; });
  world.Frames(3);
  Destroy(go);
  Destroy(holder);
  const float frozen = box.value;
  world.Frames(30);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(box.value, frozen);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, SequenceRunsItsStepsAtTheirVirtualTimes) {
  // 1/30 s frames: 0.1 s is 3 frames.
  Box box;
  std::vector<std::pair<std::string, int>> log;
  const int start = Frame();
  // On the timeline the cue is at 0.1 s, the tween runs from 0.1 to 0.3 and the last callback is
  // at 0.4, hence frames 3, 9 and 12. An appended tween waits for its turn; running on its own it
  // would have completed on frame 6.
  Tweens::Sequence()
      .AppendInterval(0.1f)
      .AppendCallback([&] {
        log.push_back({"cue", Frame() - start});
      })
      .Append(box.To(1, 0.2f).OnComplete([&] {
        log.push_back({"tween", Frame() - start});
      }))
      .AppendInterval(0.1f)
      .AppendCallback([&] {
        log.push_back({"end", Frame() - start});
      })
      .OnComplete([&] {
        log.push_back({"done", Frame() - start});
      });
  world.Frames(6);
  EXPECT_GT(box.value, 0.0f);
  EXPECT_LT(box.value, 1.0f);
  world.Frames(10);
  const std::vector<std::pair<std::string, int>> want{{"cue", 3}, {"tween", 9}, {"end", 12}, {"done", 12}};
  EXPECT_EQ(log, want);
  EXPECT_EQ(box.value, 1.0f);
}

TEST_F(Tweening, OneLongStepRunsSequenceItemsInTimelineOrder) {
  Time::SetTimeScale(30);  // one frame = 1 s of game time
  Box a, b;
  std::vector<std::string> log;
  // The text pointer is captured by value because the parameter is gone once note returns; the log
  // outlives the callbacks' use and is captured by reference.
  auto note = [&](const char* s) { return [&log, s] { log.push_back(s); }; };
  Tweens::Sequence()
      .Append(a.To(1, 0.1f).OnComplete(note("a")))
      .AppendCallback(note("after-a"))
      .InsertCallback(0.05f, note("mid-a"))
      .Append(b.To(1, 0.1f).OnComplete(note("b")))
      .Join(Tweens::Sequence().AppendInterval(0.05f).AppendCallback(note("nested")))
      .AppendCallback(note("after-b"))
      .OnComplete(note("done"));
  world.Frames(1);
  // Timeline: mid-a at 0.05, a and after-a at 0.1, nested at 0.1 + 0.05 = 0.15 since Join starts
  // it together with b, then b and after-b at 0.2. Items at the same time keep the order they were
  // added in.
  EXPECT_EQ(log, (std::vector<std::string>{"mid-a", "a", "after-a", "nested", "b", "after-b", "done"}));
}

TEST_F(Tweening, UnscaledTweensRunWhileTimeIsStopped) {
  Time::SetTimeScale(0);
  Box scaled, unscaled;
  int cue = -1;
  scaled.To(1, 0.5f);
  unscaled.To(1, 0.5f).SetUpdate(true);
  // Set on the sequence, the flag also lets its interval run: 0.2 s is 6 frames, and frames are
  // still counted at time scale 0.
  Tweens::Sequence().AppendInterval(0.2f).AppendCallback([&] { cue = Frame(); }).SetUpdate(true);
  world.Frames(15);
  EXPECT_EQ(scaled.value, 0.0f);
  EXPECT_EQ(unscaled.value, 1.0f);
  EXPECT_EQ(cue, 6);
}

TEST_F(Tweening, LoopsYoyoBackAndRestartRepeat) {
  Box yoyo, restart;
  int yoyoDone = 0;
  std::vector<float> peaks;
  yoyo.To(1, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++yoyoDone; });
  restart.To(1, 0.2f).SetEase(Ease::Linear).SetLoops(3);
  world.Frames(6);  // end of the first loop
  EXPECT_NEAR(yoyo.value, 1.0f, 1e-4f);
  world.Frames(3);  // half way back / half way through loop 2
  EXPECT_NEAR(yoyo.value, 0.5f, 1e-3f);
  EXPECT_NEAR(restart.value, 0.5f, 1e-3f);
  world.Frames(3);
  EXPECT_EQ(yoyo.value, 0.0f);
  EXPECT_EQ(yoyoDone, 1);
  // Frame 18 is the end of the third loop of 6 frames; the yoyo's two loops ended on frame 12.
  world.Frames(6);
  EXPECT_EQ(restart.value, 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, TransformShortcutsJumpArcAndShortestTurn) {
  GameObject* go = GameObject::Create("shell");
  Transform* t = go->transform();
  Tweens::Jump(t, {10, 0, 0}, 6, 1, 0.6f).SetEase(Ease::Linear);
  world.Frames(9);  // half way: top of the arc
  EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(t->position().y, 6.0f, 1e-3f);
  world.Frames(9);
  EXPECT_EQ(t->position(), Vec3(10, 0, 0));

  // From 170 to -170, which is the same turn as 190, the short way is 20 degrees up through 180;
  // the long way would be 340 degrees back through 0.
  t->SetLocalEulerAngles({0, 170, 0});
  Tweens::LocalRotate(t, Vec3(0, -170, 0), 0.2f).SetEase(Ease::Linear);
  world.Frames(3);  // the short way passes 180, not 0
  EXPECT_NEAR(t->localEulerAngles().y, 180.0f, 0.05f);
  world.Frames(3);
  EXPECT_NEAR(t->localEulerAngles().y, 190.0f, 0.05f);
}
