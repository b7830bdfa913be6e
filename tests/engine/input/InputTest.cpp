/*
 * Checks how queued pointer, touch and key events become the per-frame state that Input reports.
 * Tests queue events through InputInjector or a fake source, advance the world frame by frame, and
 * read Input's static functions after each frame. A press and a release of the same button must
 * land in separate frames, so that game code polling once a frame sees both. The last test checks
 * that nothing carries over from one engine to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
struct InputFixture : ::testing::Test {
  gs::test::TestWorld world;
  // Must run before the first frame, so that the world's engine gathers the events.
  InputFixture() { InputSystem::Install(world.engine()); }

  // One letter per frame state of mouse button 0: D down, H held (no edge), U up, - idle.
  std::string MouseTrace(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      world.Frames(1);
      const bool d = Input::GetMouseButtonDown(0), h = Input::GetMouseButton(0),
                 u = Input::GetMouseButtonUp(0);
      EXPECT_FALSE(d && u) << "press and release reported in one frame";
      // Edges are looked at before the held state, since a button may also count as held in the
      // frame it goes down.
      out += d ? 'D' : u ? 'U' : h ? 'H' : '-';
    }
    return out;
  }
};

// Hands over its events once and forgets them; without the clear they would arrive again at each
// poll.
struct FakeSource : InputSource {
  std::vector<InputEvent> next;
  void PollEvents(std::vector<InputEvent>& out) override {
    out.insert(out.end(), next.begin(), next.end());
    next.clear();
  }
};
}  // namespace

using InputEdges = InputFixture;

TEST_F(InputEdges, TapPressesThisFrameAndReleasesTheNext) {
  InputInjector::Tap({100, 200});
  // Both events are queued before the first frame, yet the release waits for the second.
  EXPECT_EQ(MouseTrace(3), "DU-");
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
}

TEST_F(InputEdges, HeldPressShowsEdgesOnlyOnTheirFrames) {
  InputInjector::PointerDown({10, 10});
  std::string trace = MouseTrace(3);
  InputInjector::PointerMove({30, 40});
  trace += MouseTrace(1);
  // The distance from the last position: (30 - 10, 40 - 10).
  EXPECT_EQ(Input::mouseDelta(), Vec2(20, 30));
  InputInjector::PointerUp({30, 40});
  trace += MouseTrace(2);
  // Three frames give DHH, the move adds an H, and the release adds U and an idle frame.
  EXPECT_EQ(trace, "DHHHU-");
}

TEST_F(InputEdges, ABurstOfClicksInOneBatchIsSpreadOverFramesNotLost) {
  InputInjector::Tap({1, 1});
  InputInjector::Tap({2, 2});
  InputInjector::Tap({3, 3});
  // Three taps have six edges at one per frame, so the seventh frame is idle and the queue is
  // empty.
  EXPECT_EQ(MouseTrace(7), "DUDUDU-");
  EXPECT_EQ(InputInjector::pendingCount(), 0u);
}

TEST_F(InputEdges, AFrameReportsThePointerWhereItsPressHappened) {
  InputInjector::PointerDown({10, 10});
  InputInjector::PointerMove({80, 90});
  InputInjector::PointerUp({80, 90});
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The move queued behind the press has to wait; otherwise a click would be reported at (80, 90),
  // where it did not start.
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(80, 90));
}

TEST_F(InputEdges, InjectedBeforeAFrameIsSeenByThatFrame) {
  world.Frames(2);
  InputInjector::PointerDown({5, 6});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // not before the frame has gathered it
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputEdges, BackKeyDownAndUpLastOneFrameEach) {
  InputInjector::Key(Key::Escape);
  std::string trace;
  for (int i = 0; i < 3; ++i) {
    world.Frames(1);
    trace += Input::GetKeyDown(Key::Escape) ? 'D'
             : Input::GetKeyUp(Key::Escape) ? 'U'
             : Input::GetKey(Key::Escape)   ? 'H'
                                            : '-';
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  }
  EXPECT_EQ(trace, "DU-");
}

TEST_F(InputEdges, MalformedEventsAreDroppedWithoutEdges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  InputInjector::Event(InputEvent::Pointer(InputEventType::PointerDown, {nan, 3}));
  InputInjector::Event(InputEvent::Pointer(InputEventType::PointerDown, {1, 1}, PointerKind::Mouse, 7));
  InputInjector::Event(InputEvent::Pointer(InputEventType::PointerUp, {1, 1}));  // never pressed
  InputInjector::Event(InputEvent::KeyEvent(InputEventType::KeyDown, Key::None));
  InputInjector::Event(InputEvent::KeyEvent(InputEventType::KeyDown, static_cast<Key>(9999)));
  EXPECT_EQ(MouseTrace(2), "--");
  EXPECT_FALSE(Input::anyKeyDown());
  // Queries out of range give a neutral answer instead of failing; for a touch that doesn't exist,
  // it is the finger id -1.
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetKey(static_cast<Key>(9999)));
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(InputEdges, TouchesGoThroughPhasesAndDriveMouseButtonZero) {
  std::vector<std::string> phases;
  // Runs one frame and notes it as a short text: "1P0D" means one touch, in phase 0, with the
  // mouse button going down.
  auto frame = [&] {
    world.Frames(1);
    std::string s = std::to_string(Input::touchCount());
    // The phase is read only while a touch exists, so a frame without any is just "0".
    if (Input::touchCount() > 0) s += "P" + std::to_string(static_cast<int>(Input::GetTouch(0).phase));
    s += Input::GetMouseButtonDown(0) ? "D"
         : Input::GetMouseButtonUp(0) ? "U"
         : Input::GetMouseButton(0)   ? "H"
                                      : "";
    phases.push_back(s);
  };
  InputInjector::PointerDown({50, 60}, PointerKind::Touch);
  frame();
  InputInjector::PointerMove({55, 70}, PointerKind::Touch);
  frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 10));
  EXPECT_EQ(Input::mousePosition(), Vec2(55, 70));
  // No event arrives before this frame, so the touch becomes Stationary.
  frame();
  InputInjector::PointerUp({55, 70}, PointerKind::Touch);
  frame();
  frame();
  // Began 0, Moved 1, Stationary 2, Ended 3; a touch is listed in the frame it ends.
  EXPECT_EQ(phases, (std::vector<std::string>{"1P0D", "1P1H", "1P2H", "1P3U", "0"}));
}

TEST_F(InputEdges, WithoutMouseSimulationTouchesLeaveTheMouseAlone) {
  Input::SetSimulateMouseWithTouches(false);
  InputInjector::Tap({5, 5}, PointerKind::Touch);
  // The two frames also use up the press and release of the tap, so the next touch starts afresh.
  EXPECT_EQ(MouseTrace(2), "--");
  InputInjector::PointerDown({5, 5}, PointerKind::Touch);
  world.Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputEdges, PlatformEventsFollowInjectedOnesAndASourceDetachesWhenGone) {
  auto source = std::make_unique<FakeSource>();
  // The system gets a plain pointer, and the test keeps ownership.
  InputSystem::Instance()->SetSource(source.get());
  source->next.push_back(InputEvent::KeyEvent(InputEventType::KeyDown, Key::A));
  InputInjector::KeyDown(Key::B);
  world.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  EXPECT_TRUE(Input::GetKeyDown(Key::B));
  // Destroying the source must also clear the system's pointer to it, or the next frame would poll
  // a dead object.
  source.reset();
  EXPECT_EQ(InputSystem::Instance()->source(), nullptr);
  world.Frames(1);  // polls nothing, crashes nothing
  // No key-up was sent, so the key stays held after its source is gone.
  EXPECT_TRUE(Input::GetKey(Key::A));
}

TEST(InputSystemLifetime, ANewEngineStartsWithNothingPressed) {
  {
    // The inner scope ends this world, and its engine with it, before the second one is made.
    gs::test::TestWorld world;
    InputSystem::Install(world.engine());
    InputInjector::PointerDown({1, 1});
    InputInjector::KeyDown(Key::Escape);
    world.Frames(1);
    ASSERT_TRUE(Input::GetMouseButton(0));
    InputInjector::PointerUp({1, 1});  // left queued when this engine ends
  }
  gs::test::TestWorld world;
  // Installing twice on the same engine gives back the same system.
  EXPECT_EQ(InputSystem::Install(world.engine()), InputSystem::Install(world.engine()));
  world.Frames(2);
  // Neither the held button and key nor the release left in the queue may show up in the new
  // engine.
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}
