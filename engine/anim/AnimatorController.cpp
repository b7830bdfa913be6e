/*
 * Turns controller JSON into linked states, transitions and parameters, and samples keyframe
 * curves. FromJson walks the document through the Read helpers, which check shape and type and
 * hand down a path string, so that a failure can name the exact field. It ends in Finalize, which
 * checks ranges and cross references, sorts events and turns state names into indices. Controllers
 * built in C++ enter at Finalize, so rules about values belong there and not in the readers. The
 * curve Sample methods rely on the key order that Finalize checks.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace eng {

using nlohmann::json;

namespace {

// Being noreturn lets callers such as Require and ModeFromName end in a call to it without a
// return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw AnimatorDataError(path + ": " + what);
}
// The top level has an empty path, so its fields read "states" and not ".states"; deeper ones join
// with a dot, as in "states[0].name".
std::string Field(const std::string& base, std::string_view key) {
  return base.empty() ? std::string(key) : base + "." + std::string(key);
}
std::string Index(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

// Run this before looking fields up: a value that is no object is then reported as such instead of
// as a missing field. Each reader passes its full list of keys, so a new field must be added to
// that list as well as read.
void CheckObject(const json& v, const std::string& path, std::initializer_list<std::string_view> allowed) {
  if (!v.is_object()) Fail(path.empty() ? "controller" : path, "expected an object");
  for (auto it = v.begin(); it != v.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      Fail(Field(path, it.key()), "unknown field");
}
// The pointer leads into the parsed document and lasts only as long as it does. A key set to null
// counts as found, so the typed reader rejects it rather than leaving the default in place.
const json* Find(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
const json& Require(const json& obj, const char* key, const std::string& path) {
  if (const json* v = Find(obj, key)) return *v;
  Fail(Field(path, key), "missing");
}
float Number(const json& v, const std::string& path) {
  if (!v.is_number()) Fail(path, "expected a number");
  const double d = v.get<double>();
  // The limit is tested on the double, before narrowing, so the cast to float cannot overflow.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(path, "expected a finite number");
  return static_cast<float>(d);
}
int Integer(const json& v, const std::string& path) {
  // A value written 3.0 is stored as floating point and is rejected; only 3 passes.
  if (!v.is_number_integer()) Fail(path, "expected an integer");
  const auto i = v.get<long long>();
  if (i < -1000000000LL || i > 1000000000LL) Fail(path, "integer out of range");
  return static_cast<int>(i);
}
std::string String(const json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, "expected a string");
  return v.get<std::string>();
}
bool Bool(const json& v, const std::string& path) {
  if (!v.is_boolean()) Fail(path, "expected true or false");
  return v.get<bool>();
}
// Returns its argument so that a check can wrap a lookup, as FromJson does for "states".
const json& Array(const json& v, const std::string& path) {
  if (!v.is_array()) Fail(path, "expected an array");
  return v;
}
// scalar_ok admits a lone number in place of three; ReadState allows that for scale, but not for
// offset or rotation.
Vec3 Vector(const json& v, const std::string& path, bool scalar_ok) {
  if (scalar_ok && v.is_number()) return Vec3(Number(v, path));
  if (!v.is_array() || v.size() != 3)
    Fail(path, scalar_ok ? "expected a number or [x, y, z]" : "expected [x, y, z]");
  return {Number(v[0], Index(path, 0)), Number(v[1], Index(path, 1)), Number(v[2], Index(path, 2))};
}

// Reads [time, value] pairs, with read converting the value, so one loop serves both curve types.
// An error in the second key's value of an alpha curve is reported at
// "states[0].curves.alpha[1][1]". Key order is left to Finalize, and an empty array gives an empty
// curve, which samples as the fallback.
template <class Curve, class ReadValue>
void ReadCurve(const json& v, const std::string& path, Curve& curve, ReadValue read) {
  Array(v, path);
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string p = Index(path, i);
    if (!v[i].is_array() || v[i].size() != 2) Fail(p, "expected [time, value]");
    curve.keys.push_back({Number(v[i][0], Index(p, 0)), read(v[i][1], Index(p, 1))});
  }
}

ConditionMode ModeFromName(const std::string& s, const std::string& path) {
  static const std::pair<const char*, ConditionMode> kModes[] = {
      {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
      {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
      {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};
  // The message below spells out the same names as the table, so change both together.
  for (const auto& [name, mode] : kModes)
    if (s == name) return mode;
  Fail(path, "unknown mode '" + s + "' (if, ifNot, equals, notEqual, greater, less)");
}

// Optional fields that are absent keep the defaults of the structs. Only shape and type are
// checked here; a length of -1 gets through and is refused by Finalize.
AnimatorState ReadState(const json& v, const std::string& path) {
  CheckObject(v, path, {"name", "length", "loop", "speed", "events", "curves"});
  AnimatorState s;
  s.name = String(Require(v, "name", path), Field(path, "name"));
  s.clip.length = Number(Require(v, "length", path), Field(path, "length"));
  if (const json* loop = Find(v, "loop")) s.clip.loop = Bool(*loop, Field(path, "loop"));
  if (const json* speed = Find(v, "speed")) s.speed = Number(*speed, Field(path, "speed"));
  if (const json* events = Find(v, "events")) {
    const std::string ep = Field(path, "events");
    Array(*events, ep);
    for (size_t i = 0; i < events->size(); ++i) {
      const std::string p = Index(ep, i);
      const json& e = (*events)[i];
      CheckObject(e, p, {"time", "function"});
      s.clip.events.push_back({Number(Require(e, "time", p), Field(p, "time")),
                               String(Require(e, "function", p), Field(p, "function"))});
    }
  }
  if (const json* curves = Find(v, "curves")) {
    const std::string cp = Field(path, "curves");
    CheckObject(*curves, cp, {"scale", "alpha", "offset", "rotation"});
    // Builds a value reader with scalar_ok fixed, in the two-argument form ReadCurve expects. The
    // inner lambda captures by copy because it outlives the outer call's parameter. Number already
    // has that form and is passed directly for alpha.
    auto vec = [](bool scalar_ok) {
      return [scalar_ok](const json& x, const std::string& p) { return Vector(x, p, scalar_ok); };
    };
    if (const json* c = Find(*curves, "scale")) ReadCurve(*c, Field(cp, "scale"), s.clip.scale, vec(true));
    if (const json* c = Find(*curves, "offset"))
      ReadCurve(*c, Field(cp, "offset"), s.clip.offset, vec(false));
    if (const json* c = Find(*curves, "rotation"))
      ReadCurve(*c, Field(cp, "rotation"), s.clip.rotation, vec(false));
    if (const json* c = Find(*curves, "alpha")) ReadCurve(*c, Field(cp, "alpha"), s.clip.alpha, Number);
  }
  return s;
}

// State names are kept as text and both indices stay -1 until Finalize, since a transition is read
// without access to the states.
AnimatorTransition ReadTransition(const json& v, const std::string& path) {
  CheckObject(v, path, {"from", "to", "trigger", "conditions", "exitTime", "canTransitionToSelf"});
  AnimatorTransition t;
  if (const json* from = Find(v, "from")) t.from = String(*from, Field(path, "from"));
  t.to = String(Require(v, "to", path), Field(path, "to"));
  if (const json* trig = Find(v, "trigger")) t.trigger = String(*trig, Field(path, "trigger"));
  if (const json* exit = Find(v, "exitTime")) t.exitTime = Number(*exit, Field(path, "exitTime"));
  if (const json* self = Find(v, "canTransitionToSelf"))
    t.canTransitionToSelf = Bool(*self, Field(path, "canTransitionToSelf"));
  if (const json* conds = Find(v, "conditions")) {
    const std::string cp = Field(path, "conditions");
    Array(*conds, cp);
    for (size_t i = 0; i < conds->size(); ++i) {
      const std::string p = Index(cp, i);
      const json& c = (*conds)[i];
      CheckObject(c, p, {"parameter", "mode", "value"});
      AnimatorCondition cond;
      cond.parameter = String(Require(c, "parameter", p), Field(p, "parameter"));
      if (const json* mode = Find(c, "mode"))
        cond.mode = ModeFromName(String(*mode, Field(p, "mode")), Field(p, "mode"));
      if (const json* value = Find(c, "value")) cond.value = Integer(*value, Field(p, "value"));
      t.conditions.push_back(std::move(cond));
    }
  }
  return t;
}

AnimatorParameter ReadParameter(const json& v, const std::string& path) {
  CheckObject(v, path, {"name", "type", "default"});
  AnimatorParameter p;
  p.name = String(Require(v, "name", path), Field(path, "name"));
  const std::string type = String(Require(v, "type", path), Field(path, "type"));
  if (type == "bool")
    p.type = ParameterType::Bool;
  else if (type == "int")
    p.type = ParameterType::Int;
  else if (type == "trigger")
    p.type = ParameterType::Trigger;
  else
    Fail(Field(path, "type"), "unknown type '" + type + "' (bool, int, trigger)");
  // The type must be known first, as it decides how the default is read: true becomes 1 for a
  // bool, while a bare 1 is refused. A trigger is refused any default, even false.
  if (const json* d = Find(v, "default")) {
    const std::string dp = Field(path, "default");
    if (p.type == ParameterType::Bool)
      p.defaultValue = Bool(*d, dp) ? 1 : 0;
    else if (p.type == ParameterType::Int)
      p.defaultValue = Integer(*d, dp);
    else
      Fail(dp, "a trigger has no default");
  }
  return p;
}

template <class Curve>
void CheckCurve(const Curve& c, const std::string& path) {
  for (size_t i = 0; i < c.keys.size(); ++i) {
    // This test has to come before the order test: NaN compares false with everything and would
    // slip through it. Equal times are allowed and make the curve jump.
    if (!std::isfinite(c.keys[i].time)) Fail(Index(path, i), "expected a finite time");
    if (i > 0 && c.keys[i].time < c.keys[i - 1].time) Fail(Index(path, i), "key times must not decrease");
  }
}

}  // namespace

float FloatCurve::Sample(float t, float fallback) const {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last key times, so hi is neither
  // the first key nor the end, and lo exists. With keys (0, 0.6) and (0.3, 1.1), t = 0.15 gives u
  // = 0.5 and the value 0.85. Where two keys share a time, t at that time starts from the later
  // one.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float u = span > 0 ? (t - lo->time) / span : 1.0f;
  return lo->value + (hi->value - lo->value) * u;
}

// Works as FloatCurve::Sample does, on each component separately. Rotation values are therefore
// blended as plain numbers: halfway from 350 to 10 degrees is 180, not 0, so keys must be written
// to run the way the turn should go.
Vec3 Vec3Curve::Sample(float t, const Vec3& fallback) const {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float u = span > 0 ? (t - lo->time) / span : 1.0f;
  return lo->value + (hi->value - lo->value) * u;
}

AnimatorController AnimatorController::FromJson(const json& v) {
  CheckObject(v, "", {"defaultState", "parameters", "states", "transitions"});
  AnimatorController c;
  if (const json* d = Find(v, "defaultState")) c.defaultState = String(*d, "defaultState");
  if (const json* params = Find(v, "parameters")) {
    Array(*params, "parameters");
    for (size_t i = 0; i < params->size(); ++i)
      c.parameters.push_back(ReadParameter((*params)[i], Index("parameters", i)));
  }
  // An empty array passes here and is refused by Finalize.
  const json& states = Array(Require(v, "states", ""), "states");
  for (size_t i = 0; i < states.size(); ++i) c.states.push_back(ReadState(states[i], Index("states", i)));
  if (const json* trans = Find(v, "transitions")) {
    Array(*trans, "transitions");
    for (size_t i = 0; i < trans->size(); ++i)
      c.transitions.push_back(ReadTransition((*trans)[i], Index("transitions", i)));
  }
  c.Finalize();
  return c;
}

// Can be called again after the public vectors were edited: the default index and the transition
// indices are worked out afresh. States go first because the default state and the transitions
// look them up by name.
void AnimatorController::Finalize() {
  if (states.empty()) Fail("states", "needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    AnimatorState& s = states[i];
    const std::string p = Index("states", i);
    if (s.name.empty()) Fail(Field(p, "name"), "must not be empty");
    // StateIndex returns the first match, so a second state of the same name could not be reached
    // by name. The later of the two is the one reported.
    for (size_t j = 0; j < i; ++j)
      if (states[j].name == s.name) Fail(Field(p, "name"), "duplicate state '" + s.name + "'");
    if (!std::isfinite(s.clip.length) || s.clip.length <= 0) Fail(Field(p, "length"), "must be more than 0");
    if (!std::isfinite(s.speed) || s.speed < 0) Fail(Field(p, "speed"), "must be 0 or more");
    for (size_t e = 0; e < s.clip.events.size(); ++e) {
      const AnimationEvent& ev = s.clip.events[e];
      const std::string ep = Index(Field(p, "events"), e);
      // The small allowance admits times that rounding put just past the end: 0.50005 passes in a
      // clip of 0.5, 0.51 does not. The time is kept as given, not clamped.
      if (!std::isfinite(ev.time) || ev.time < 0 || ev.time > s.clip.length + 1e-4f)
        Fail(Field(ep, "time"), "outside the clip (0.." + std::to_string(s.clip.length) + ")");
      if (ev.function.empty()) Fail(Field(ep, "function"), "must not be empty");
    }
    // Sorting waits until the events are checked, so the index in an error matches the order they
    // were listed in. A stable sort keeps events with equal times in that order too.
    std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    const std::string cp = Field(p, "curves");
    CheckCurve(s.clip.scale, Field(cp, "scale"));
    CheckCurve(s.clip.alpha, Field(cp, "alpha"));
    CheckCurve(s.clip.offset, Field(cp, "offset"));
    CheckCurve(s.clip.rotation, Field(cp, "rotation"));
  }
  mDefaultIndex = 0;
  if (!defaultState.empty()) {
    mDefaultIndex = StateIndex(defaultState);
    if (mDefaultIndex < 0) Fail("defaultState", "unknown state '" + defaultState + "'");
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string p = Index("parameters", i);
    if (parameters[i].name.empty()) Fail(Field(p, "name"), "must not be empty");
    for (size_t j = 0; j < i; ++j)
      if (parameters[j].name == parameters[i].name)
        Fail(Field(p, "name"), "duplicate parameter '" + parameters[i].name + "'");
  }
  // With declared parameters, every name used must be declared with a fitting type.
  auto declared = [&](const std::string& name, bool trigger) {
    if (parameters.empty()) return true;
    return std::any_of(parameters.begin(), parameters.end(), [&](const AnimatorParameter& prm) {
      return prm.name == name && (prm.type == ParameterType::Trigger) == trigger;
    });
  };
  for (size_t i = 0; i < transitions.size(); ++i) {
    AnimatorTransition& t = transitions[i];
    const std::string p = Index("transitions", i);
    // Both spellings of any state become the empty string, which leaves fromIndex at -1. That
    // reset also clears an index from an earlier call.
    if (t.from == "*") t.from.clear();
    t.fromIndex = -1;
    if (!t.from.empty()) {
      t.fromIndex = StateIndex(t.from);
      if (t.fromIndex < 0) Fail(Field(p, "from"), "unknown state '" + t.from + "'");
    }
    t.toIndex = StateIndex(t.to);
    if (t.toIndex < 0) Fail(Field(p, "to"), "unknown state '" + t.to + "'");
    // Tests whether exitTime is present, not its value, so an exitTime of 0 is enough by itself.
    if (t.trigger.empty() && t.conditions.empty() && !t.exitTime)
      Fail(p, "needs a trigger, a condition or an exitTime");
    if (!t.trigger.empty() && !declared(t.trigger, true))
      Fail(Field(p, "trigger"), "undeclared trigger '" + t.trigger + "'");
    if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0))
      Fail(Field(p, "exitTime"), "must be 0 or more");
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      const std::string cp = Index(Field(p, "conditions"), c);
      if (t.conditions[c].parameter.empty()) Fail(Field(cp, "parameter"), "must not be empty");
      if (!declared(t.conditions[c].parameter, false))
        Fail(Field(cp, "parameter"), "undeclared parameter '" + t.conditions[c].parameter + "'");
    }
  }
  // Set last, so a first call that throws leaves finalized() false.
  mFinalized = true;
}

// A linear search by exact name. The index is a position in states, so adding, removing or
// reordering states calls for another Finalize to renew the stored ones.
int AnimatorController::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
