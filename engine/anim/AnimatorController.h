#pragma once
// The data of an animator: states, each playing one clip of fixed length; transitions between
// states on triggers, bool/int conditions or the end of a clip; events that call named
// operations at fixed clip times; and the property curves the renderer shows. Controllers are
// content: content/ ships them as JSON (FromJson) or builds them in C++ and calls Finalize().
//
// JSON shape (every field but "states" and each state's "name" and "length" is optional):
// {
//   "defaultState": "Hidden",
//   "parameters": [{"name": "ChangeChapter", "type": "bool", "default": false},
//                  {"name": "Stars", "type": "int", "default": 0}, {"name": "Show", "type": "trigger"}],
//   "states": [{"name": "Show", "length": 0.5, "loop": false, "speed": 1,
//               "events": [{"time": 0.5, "function": "StartRoll"}],
//               "curves": {"scale": [[0, 0.6], [0.3, 1.1], [0.5, 1]],        // number or [x, y, z]
//                          "alpha": [[0, 0], [0.2, 1]],
//                          "offset": [[0, [0, -200, 0]], [0.3, [0, 0, 0]]],  // local units
//                          "rotation": [[0, [0, 0, -40]], [1, [0, 0, 40]]]}}], // euler degrees
//   "transitions": [{"from": "*", "to": "Show", "trigger": "Show"},
//                   {"from": "Show", "to": "Idle", "exitTime": 1},
//                   {"from": "Idle", "to": "Call", "conditions": [{"parameter": "ChangeChapter", "mode":
//                   "if"}]}]
// }
// Condition modes: "if", "ifNot" (bools), "equals", "notEqual", "greater", "less" (ints against
// "value"). "from" absent or "*" means any state; an any-state transition does not re-enter the
// state it leads to unless "canTransitionToSelf" is true. Unknown fields are errors, so a typo
// never silently drops an event.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Bad controller data; what() names the field, e.g. "states[1].events[0].time: expected a number".
class AnimatorDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AnimationEvent {
  float time = 0;        // seconds into the clip, 0..length
  std::string function;  // the operation registered with Animator::RegisterEvent
};

// Linear keyframes; before the first key the first value holds, after the last the last.
struct FloatCurve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;
  bool empty() const { return keys.empty(); }
  float Sample(float t, float fallback) const;
};

struct Vec3Curve {
  struct Key {
    float time;
    Vec3 value;
  };
  std::vector<Key> keys;
  bool empty() const { return keys.empty(); }
  Vec3 Sample(float t, const Vec3& fallback) const;
};

struct AnimationClip {
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<AnimationEvent> events;  // kept sorted by time
  Vec3Curve scale;                     // multiplies the rest scale
  FloatCurve alpha;                    // 0..1, multiplies what is drawn
  Vec3Curve offset;                    // added to the rest local position
  Vec3Curve rotation;                  // euler degrees on top of the rest rotation
};

// What the curves say at one moment; identity where the clip has no curve.
struct AnimatorPose {
  Vec3 scale{1};
  float alpha = 1;
  Vec3 offset{0};
  Vec3 rotation{0};
  bool operator==(const AnimatorPose&) const = default;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;  // multiplies the animator's speed, >= 0
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  int value = 0;  // for the int modes
};

struct AnimatorTransition {
  std::string from;  // "" for any state
  std::string to;
  std::string trigger;  // "" for none
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;  // normalized time (loops included) the state must have reached
  bool canTransitionToSelf = false;
  // Filled by Finalize.
  int fromIndex = -1;
  int toIndex = -1;
};

enum class ParameterType { Bool, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  int defaultValue = 0;  // bools: 0 or 1
};

class AnimatorController {
 public:
  std::string defaultState;  // "" → the first state
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // Parses and finalizes; throws AnimatorDataError naming the bad field.
  static AnimatorController FromJson(const nlohmann::json& json);
  // Checks the data, sorts events, resolves state names; throws AnimatorDataError.
  void Finalize();
  bool finalized() const { return mFinalized; }

  int StateIndex(std::string_view name) const;  // -1 when unknown
  int defaultStateIndex() const { return mDefaultIndex; }

 private:
  bool mFinalized = false;
  int mDefaultIndex = 0;
};

}  // namespace eng
