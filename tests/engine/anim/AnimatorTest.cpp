/*
 * Runs an Animator through counted frames of a test world and checks the state it is in, the
 * events it fires and the pose it samples. The fixture builds one animator from a JSON controller
 * and lets its handlers write into a shared log, so one comparison checks event order, count and
 * frame together. Frame numbers run on through a whole test, so an expected number is the sum of
 * the frames run before it. The last test needs no world: it feeds broken JSON to the parser and
 * checks the error text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace eng;
using nlohmann::json;

namespace {

// A roller: idle until "Roll", which stops the wheel half way and finishes at its end.
const char* kRoller = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Roll", "length": 1,
     "events": [{"time": 1.0, "function": "RollFinish"}, {"time": 0.5, "function": "SetRollNumber"}],
     "curves": {"scale": [[0, 1], [0.5, 2], [1, 1]], "alpha": [[0, 0], [1, 1]]}},
    {"name": "Hide", "length": 0.2, "events": [{"time": 0, "function": "HideStart"}]},
    {"name": "Spin", "length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "Tick"}]},
    {"name": "Call", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "Idle", "to": "Roll", "trigger": "Roll"},
    {"from": "*", "to": "Hide", "trigger": "Hide"},
    {"from": "Roll", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Call", "conditions": [{"parameter": "Attention", "mode": "if"},
                                                  {"parameter": "Stars", "mode": "greater", "value": 4}]},
    {"from": "Call", "to": "Idle", "conditions": [{"parameter": "Attention", "mode": "ifNot"}]}
  ]
})";

struct Animating : ::testing::Test {
  gs::test::TestWorld world;
  Animator* animator = nullptr;
  // Event name and the frame it fired on, in firing order.
  std::vector<std::pair<std::string, int>> log;

  Animating() {
    AnimatorSystem::Install(world.engine());
    auto controller =
        std::make_shared<AnimatorController>(AnimatorController::FromJson(json::parse(kRoller)));
    animator = GameObject::Create("roller")->AddComponent<Animator>(controller);
    for (const char* name : {"SetRollNumber", "RollFinish", "HideStart", "Tick"})
      animator->RegisterEvent(name, [this, name] {
        log.push_back({name, static_cast<int>(Time::frameCount())});
      });
  }
  using Log = std::vector<std::pair<std::string, int>>;
};

}  // namespace

TEST_F(Animating, TriggerPlaysTheRollAndEventsFireOnceAtTheirTimes) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("Roll");
  // The frame that takes the transition also advances the new state: Roll stands at 1/30 s after
  // frame 1 and so reaches 0.5 s on frame 15, not 16.
  world.Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Roll");
  world.Frames(4);
  animator->SetTrigger("Roll");  // no Roll → Roll transition: dropped, not kept for later
  world.Frames(10);              // frame 15: t = 0.5
  EXPECT_NEAR(animator->SampledPose().scale.x, 2.0f, 1e-3f);
  EXPECT_NEAR(animator->SampledPose().alpha, 0.5f, 1e-3f);
  world.Frames(15);  // frame 30: the clip ends and its exit time leads back to Idle
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // Long enough for a second Roll. Had the trigger set during Roll been kept, Idle would have used
  // it and the log would hold more than two entries.
  world.Frames(40);
  // The controller lists the event at 1.0 before the one at 0.5, so this order also shows that
  // events fire by time, not by their place in the data.
  EXPECT_EQ(log, (Log{{"SetRollNumber", 15}, {"RollFinish", 30}}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animating, OneLongStepFiresEveryPassedEventInOrder) {
  Time::SetTimeScale(30);  // one frame = 1 s
  animator->SetTrigger("Roll");
  // The single step covers the whole 1 s clip: both events fire on frame 1 and the exit time leads
  // back to Idle within the same frame.
  world.Frames(1);
  EXPECT_EQ(log, (Log{{"SetRollNumber", 1}, {"RollFinish", 1}}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
  log.clear();
  animator->Play("Spin");  // 0.2 s loop with a tick at 0.1: five passes in one second
  world.Frames(1);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(Animating, OldStateEventsStayQuietAfterASwitch) {
  animator->SetTrigger("Roll");
  world.Frames(10);  // t = 0.33, before the wheel stops
  animator->SetTrigger("Hide");
  // Runs past frames 15 and 30, where Roll's two events would have fired had the state not
  // changed.
  world.Frames(40);
  EXPECT_EQ(log, (Log{{"HideStart", 11}}));

  // A handler that switches state ends the old state's step, even within one long frame.
  log.clear();
  // Hide has no transition out, and Roll can only be entered from Idle by its trigger, so the
  // state is set by hand.
  animator->Play("Idle");
  // This adds a second handler for the event; the fixture's logging handler still runs.
  animator->RegisterEvent("SetRollNumber", [this] { animator->Play("Hide"); });
  Time::SetTimeScale(30);
  animator->SetTrigger("Roll");
  world.Frames(1);
  // Frame 51 follows the 10 + 40 run above. RollFinish is missing because Roll was left at 0.5,
  // and HideStart because the rest of the step is not spent in Hide, although its event sits at
  // time 0.
  EXPECT_EQ(log, (Log{{"SetRollNumber", 51}}));
  EXPECT_EQ(animator->currentStateName(), "Hide");
}

TEST_F(Animating, ParametersMoveBetweenStatesWithoutTriggers) {
  animator->SetBool("Attention", true);
  world.Frames(2);
  EXPECT_EQ(animator->currentStateName(), "Idle");  // Stars is still 0
  animator->SetInteger("Stars", 5);
  world.Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Call");
  // Stars stays at 5, but the way into Call needs both conditions, so the animator does not bounce
  // back.
  animator->SetBool("Attention", false);
  world.Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animating, HandlersOfDestroyedOwnersAreSkipped) {
  struct Listener : Component {
    int* calls = nullptr;
  };
  int calls = 0;
  auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
  listener->calls = &calls;
  // The last argument names the handler's owner. Without it the handler would still be called at
  // 0.5 s and write through a pointer to a destroyed component.
  animator->RegisterEvent(
      "SetRollNumber", [listener] { ++*listener->calls; }, listener);
  Destroy(listener->gameObject());
  animator->SetTrigger("Roll");
  world.Frames(20);
  EXPECT_EQ(calls, 0);
  // The fixture's handler for the same event has no owner and is still called.
  EXPECT_EQ(log, (Log{{"SetRollNumber", 15}}));
}

TEST_F(Animating, DisabledAnimatorFreezesItsPoseAndRestartsAfterDeactivation) {
  // A swinging arrow: the animator writes the swing into the transform.
  auto swing = std::make_shared<AnimatorController>(AnimatorController::FromJson(json::parse(R"({
    "states": [{"name": "Swing", "length": 1, "loop": true,
                "curves": {"rotation": [[0, [0, 0, -40]], [0.5, [0, 0, 40]], [1, [0, 0, -40]]]}}]})")));
  GameObject* go = GameObject::Create("arrow");
  auto* arrow = go->AddComponent<Animator>(swing);
  arrow->SetWritesTransform(true);
  world.Frames(15);  // t = 0.5
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 40.0f, 0.01f);
  // The swing falls from 40 to -40 between 0.5 and 1, so at 0.6 it is 40 - 80 * 0.1 / 0.5 = 24.
  world.Frames(3);  // t = 0.6: 24 degrees
  arrow->SetEnabled(false);
  const Quat stopped = go->transform()->localRotation();
  world.Frames(10);
  EXPECT_EQ(go->transform()->localRotation(), stopped);
  // The ten disabled frames added no time. The clip is 1 s long, so normalized time equals seconds
  // here.
  EXPECT_NEAR(arrow->normalizedTime(), 0.6f, 1e-3f);
  arrow->SetEnabled(true);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(arrow->normalizedTime(), 0.0f);
}

TEST(AnimatorData, ErrorsNameTheBadField) {
  // Each row pairs a broken controller with the text its error must contain, starting with the
  // path to the field. The trigger row declares its parameters; the roller controller declares
  // none and may use any trigger name.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"transitions": []})", "states: missing"},
      {R"({"states": [{"name": "A", "length": -1}]})", "states[0].length: must be more than 0"},
      {R"({"states": [{"name": "A", "length": 1, "evnts": []}]})", "states[0].evnts: unknown field"},
      {R"({"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
       "states[1].events[0].time: outside the clip"},
      {R"({"states": [{"name": "A", "length": 1, "curves": {"scale": [[0, 1], [0.5, "big"]]}}]})",
       "states[0].curves.scale[1][1]: expected a number or [x, y, z]"},
      {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "Nope", "trigger": "T"}]})",
       "transitions[0].to: unknown state 'Nope'"},
      {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"to": "A"}]})",
       "transitions[0]: needs a trigger, a condition or an exitTime"},
      {R"({"parameters": [{"name": "Show", "type": "trigger"}], "states": [{"name": "A", "length": 1}],
          "transitions": [{"to": "A", "trigger": "Shwo"}]})",
       "transitions[0].trigger: undeclared trigger 'Shwo'"},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    try {
      AnimatorController::FromJson(json::parse(text));
      ADD_FAILURE() << "accepted";
    } catch (const AnimatorDataError& e) {
      EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
    }
  }
}
