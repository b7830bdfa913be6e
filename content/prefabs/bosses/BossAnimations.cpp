/*
 * Builds the animator controllers and limb tracks of the bosses and champions from keyframes
 * written in code. Each figure's function fills StateSpecs with the motion helpers, and Make turns
 * them into states, triggers and transitions, with the limb tracks kept apart in a map by state
 * name. State names steer the wiring: "Idle", "Die" and names that begin with "Attack" are treated
 * specially. The lookups at the end build the motions once, on first use, and hand out references
 * to them.
 */
#include "content/prefabs/bosses/BossAnimations.h"

#include <array>
#include <vector>

namespace gs::content {

namespace {

using eng::AnimationEvent;
using eng::Vec3;
using eng::Vec3Curve;

// Working form of one state: body curves and limb tracks sit side by side here until Make
// separates them. A curve that is not set stays empty and is passed on empty.
struct StateSpec {
  StateSpec(std::string n, float len, bool looping = false, std::vector<AnimationEvent> ev = {})
      : name(std::move(n)), length(len), loop(looping), events(std::move(ev)) {}
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationEvent> events;
  Vec3Curve offset, rotation, scale;
  std::vector<LimbTrack> limbs;
};

// Nothing here sorts the keys, so write them by rising time.
Vec3Curve Keys(std::initializer_list<Vec3Curve::Key> keys) {
  Vec3Curve c;
  c.keys = keys;
  return c;
}

LimbTrack Track(std::string limb, std::initializer_list<Vec3Curve::Key> keys) {
  return {std::move(limb), Keys(keys)};
}

// --- whole-body motions (figure units: the model is scaled to the boss) ------------------------

StateSpec Idle() {
  // The first and last keys are equal, so the loop closes without a jump.
  StateSpec s{"Idle", 1.6f, true};
  s.scale = Keys({{0, Vec3(1)}, {0.8f, Vec3(1, 1.03f, 1)}, {1.6f, Vec3(1)}});
  return s;
}

// The body bobs twice a cycle, once for each step, and leans to each side once. With len 1.0 the
// bobs peak at 0.25 and 0.75, where the lean is 3 and -3 degrees.
StateSpec Walk(float len, std::vector<LimbTrack> limbs) {
  StateSpec s{"Walk", len, true};
  s.offset = Keys({{0, Vec3(0)},
                   {len * 0.25f, Vec3(0, 0.05f, 0)},
                   {len * 0.5f, Vec3(0)},
                   {len * 0.75f, Vec3(0, 0.05f, 0)},
                   {len, Vec3(0)}});
  s.rotation =
      Keys({{0, Vec3(0)}, {len * 0.25f, Vec3(0, 0, 3)}, {len * 0.75f, Vec3(0, 0, -3)}, {len, Vec3(0)}});
  s.limbs = std::move(limbs);
  return s;
}

// Two legs and two arms swinging against each other.
std::vector<LimbTrack> Stride(float len, float legs, float arms) {
  // Each leg moves in phase with the opposite arm: leg_l and arm_r both start at their positive
  // angle. Pass the same len as to Walk, or limbs and body drift apart over the loop.
  return {Track("leg_l", {{0, {legs, 0, 0}}, {len * 0.5f, {-legs, 0, 0}}, {len, {legs, 0, 0}}}),
          Track("leg_r", {{0, {-legs, 0, 0}}, {len * 0.5f, {legs, 0, 0}}, {len, {-legs, 0, 0}}}),
          Track("arm_l", {{0, {-arms, 0, 0}}, {len * 0.5f, {arms, 0, 0}}, {len, {-arms, 0, 0}}}),
          Track("arm_r", {{0, {arms, 0, 0}}, {len * 0.5f, {-arms, 0, 0}}, {len, {arms, 0, 0}}})};
}

// Adds the finish event at the very end, after the given hits, so callers list only their hits:
// Metalon's "Attack1" has its hit at 0.4 and its finish at 0.9. The curves are left for the caller
// to fill.
StateSpec Attack(std::string name, float len, std::vector<AnimationEvent> hits) {
  StateSpec s{std::move(name), len, false, std::move(hits)};
  s.events.push_back({len, "BossAttackFinish"});
  return s;
}

// Lean back, then lunge forward as the blow lands at `hit`.
void Lunge(StateSpec& s, float hit, float reach = 0.3f) {
  // Replaces the whole offset and rotation, so any hand-written curve for those must be set
  // afterwards. With hit 0.4 and length 0.9 the body is furthest back at 0.24, furthest forward at
  // 0.4 and nearly home at 0.765; the keys stay in order only while hit is below 0.85 of the
  // length.
  const float len = s.length;
  s.offset = Keys({{0, Vec3(0)},
                   {hit * 0.6f, {0, 0, -0.12f}},
                   {hit, {0, 0, reach}},
                   {len * 0.85f, {0, 0, 0.05f}},
                   {len, Vec3(0)}});
  s.rotation = Keys({{0, Vec3(0)}, {hit * 0.6f, {-8, 0, 0}}, {hit, {12, 0, 0}}, {len, Vec3(0)}});
}

// Rise, then come down hard at `hit` with a squash.
void Slam(StateSpec& s, float hit, float rise = 0.35f) {
  // The recovery keys lie a fixed 0.15 and 0.2 after the hit, whatever the length, so hit + 0.2
  // must come before the end. For hit 0.6 in a 1.2 state the top is at 0.39, the squash at 0.6 and
  // the normal shape is back at 0.8.
  const float len = s.length;
  s.offset = Keys({{0, Vec3(0)},
                   {hit * 0.65f, {0, rise, 0}},
                   {hit, {0, -0.05f, 0}},
                   {hit + 0.15f, Vec3(0)},
                   {len, Vec3(0)}});
  s.scale = Keys({{0, Vec3(1)},
                  {hit * 0.65f, Vec3(0.95f, 1.08f, 0.95f)},
                  {hit, Vec3(1.12f, 0.84f, 1.12f)},
                  {hit + 0.2f, Vec3(1)},
                  {len, Vec3(1)}});
  s.rotation = Keys({{0, Vec3(0)}, {hit * 0.65f, {-10, 0, 0}}, {hit, {6, 0, 0}}, {len, Vec3(0)}});
}

// Wind up to one side, sweep across at `hit`; side -1 left, +1 right.
void Sweep(StateSpec& s, float hit, float side) {
  // `side` flips only the turn: 1 goes from -35 to 40 degrees and -1 from 35 to -40, while the 6
  // degree tilt at the hit is the same for both.
  const float len = s.length;
  s.rotation =
      Keys({{0, Vec3(0)}, {hit * 0.6f, {0, -35 * side, 0}}, {hit, {6, 40 * side, 0}}, {len, Vec3(0)}});
  s.offset = Keys({{0, Vec3(0)}, {hit, {0, 0, 0.15f}}, {len, Vec3(0)}});
}

// An arm raised behind the head that comes down forward at `hit`.
LimbTrack Strike(const char* arm, float hit, float len) {
  // The raise takes the first 60% of the time to the hit and the blow the rest: with hit 0.4 the
  // limb is up at 0.24 and comes down 130 degrees by 0.4. Any limb name will do; the tentacles use
  // it too.
  return Track(arm, {{0, Vec3(0)},
                     {hit * 0.6f, {-150, 0, 0}},
                     {hit, {-20, 0, 0}},
                     {len * 0.85f, {-10, 0, 0}},
                     {len, Vec3(0)}});
}

// An arm swung out sideways and across at `hit`.
LimbTrack Swing(const char* arm, float hit, float len, float side) {
  // The limb stays lifted at -80 from the wind-up to the hit, so only the sideways angle moves,
  // from -60 to 40 for side 1 and mirrored for side -1.
  return Track(
      arm, {{0, Vec3(0)}, {hit * 0.6f, {-80, 0, -60 * side}}, {hit, {-80, 0, 40 * side}}, {len, Vec3(0)}});
}

// Unlike the attacks, the last keys do not return to rest, so the motion ends with the body lying
// down. The finish event sits at `len`, and the slight shrink fills the last fifth before it.
StateSpec Die(float len = 1.2f) {
  StateSpec s{"Die", len, false, {{len, "BossDieFinish"}}};
  s.rotation = Keys({{0, Vec3(0)}, {len * 0.3f, {-15, 0, 0}}, {len * 0.8f, {-82, 0, 0}}, {len, {-86, 0, 0}}});
  s.offset = Keys({{0, Vec3(0)}, {len * 0.8f, {0, -0.1f, -0.2f}}, {len, {0, -0.12f, -0.2f}}});
  s.scale = Keys({{0, Vec3(1)}, {len * 0.8f, Vec3(1)}, {len, Vec3(0.9f)}});
  return s;
}

// --- controller ---------------------------------------------------------------------------------

BossMotion Make(std::vector<StateSpec> states) {
  eng::AnimatorController c;
  // The start state is set by name, so every list passed in must contain Idle().
  c.defaultState = "Idle";
  std::vector<std::string> attacks;
  bool has_die = false;
  auto limbs = std::make_shared<LimbClips>();
  for (StateSpec& s : states) {
    eng::AnimatorState st{s.name, {}, 1};
    st.clip.length = s.length;
    st.clip.loop = s.loop;
    st.clip.events = s.events;
    st.clip.offset = s.offset;
    st.clip.rotation = s.rotation;
    st.clip.scale = s.scale;
    c.states.push_back(st);
    // A state without limb tracks gets no entry, so a lookup by state name has to allow for a
    // miss.
    if (!s.limbs.empty()) (*limbs)[s.name] = s.limbs;
    // A test for the beginning of the name: "Attack", "Attack1" and "Attack_Left" all count as
    // attacks.
    if (s.name.rfind("Attack", 0) == 0) attacks.push_back(s.name);
    if (s.name == "Die") has_die = true;
    // Each state but "Idle" gets a trigger with its own name, which is why the transitions below
    // can pass one string as both target and trigger.
    if (s.name != "Idle") c.parameters.push_back({s.name, eng::ParameterType::Trigger, 0});
  }
  auto go = [&](const std::string& from, const std::string& to, const std::string& trigger) {
    eng::AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.trigger = trigger;
    c.transitions.push_back(t);
  };
  // No transition leads back to "Idle": once the figure has left it, it goes on between walking
  // and attacks until it falls.
  go("Idle", "Walk", "Walk");
  // Attacks start from walking, standing or another attack; never from the fall.
  for (const std::string& a : attacks) {
    go("Idle", a, a);
    go("Walk", a, a);
    // Lets one attack cut into another, but not into itself. A boss with two attacks gets four
    // transitions for each; with the first walk and the fall that makes ten.
    for (const std::string& other : attacks)
      if (other != a) go(other, a, a);
    // This transition sets an exit time and no trigger, so an attack passes into walking without a
    // request.
    eng::AnimatorTransition done;
    done.from = a;
    done.to = "Walk";
    done.exitTime = 1.0f;
    c.transitions.push_back(done);
  }
  // No source state is named here, and no transition starts at "Die", so the fall is final.
  // Figures without that state get neither the trigger nor the transition.
  if (has_die) go("", "Die", "Die");
  // Comes after the last state and transition is added, and before the controller is shared as
  // const.
  c.Finalize();
  return {std::make_shared<const eng::AnimatorController>(std::move(c)), std::move(limbs)};
}

// --- the bosses ---------------------------------------------------------------------------------

BossMotion Metalon() {
  // The hit time is written separately for the event, the body and the limb. Change all of them
  // together, or the blow will be seen at one moment and reported at another.
  StateSpec blow = Attack("Attack1", 0.9f, {{0.4f, "BossAttack1Hit"}});
  Lunge(blow, 0.4f, 0.35f);
  blow.limbs = {Strike("arm_r", 0.4f, 0.9f)};
  StateSpec stomp = Attack("Attack2", 1.2f, {{0.6f, "BossAttack2Hit"}});
  Slam(stomp, 0.6f, 0.4f);
  // The right leg is highest at 0.35 and back down at 0.6, on the hit event.
  stomp.limbs = {Strike("arm_l", 0.6f, 1.2f), Strike("arm_r", 0.6f, 1.2f),
                 Track("leg_r", {{0, Vec3(0)}, {0.35f, {-60, 0, 0}}, {0.6f, Vec3(0)}})};
  return Make({Idle(), Walk(1.1f, Stride(1.1f, 22, 14)), blow, stomp, Die()});
}

BossMotion ToonLizard() {
  StateSpec swipe = Attack("Attack1", 0.9f, {{0.4f, "BossAttack1Hit"}});
  Lunge(swipe, 0.4f, 0.25f);
  // The jaw opens by 0.3 and is shut again at 0.5, so the hit at 0.4 falls within the bite.
  swipe.limbs = {Swing("arm_r", 0.4f, 0.9f, 1),
                 Track("jaw", {{0, Vec3(0)}, {0.3f, {30, 0, 0}}, {0.5f, Vec3(0)}})};
  StateSpec slam = Attack("Attack2", 1.3f, {{0.7f, "BossAttack2Hit"}});
  Slam(slam, 0.7f, 0.5f);
  slam.limbs = {Track("tail", {{0, Vec3(0)}, {0.45f, {-50, 0, 0}}, {0.7f, {25, 0, 0}}, {1.3f, Vec3(0)}}),
                Strike("arm_l", 0.7f, 1.3f), Strike("arm_r", 0.7f, 1.3f)};
  std::vector<LimbTrack> walk = Stride(0.8f, 30, 25);
  // The tail sways over the same 0.8 as the stride, so both loop together.
  walk.push_back(Track("tail", {{0, {0, 18, 0}}, {0.4f, {0, -18, 0}}, {0.8f, {0, 18, 0}}}));
  return Make({Idle(), Walk(0.8f, walk), swipe, slam, Die()});
}

BossMotion SpiderlingVenom() {
  StateSpec bite = Attack("Attack1", 1.0f, {{0.35f, "BossAttack1Hit"}});
  Lunge(bite, 0.35f, 0.3f);
  // The fangs mirror each other and snap twice, at 0.35 and 0.55, but only the first snap has a
  // hit event; the second is for show.
  bite.limbs = {Track("fang_l", {{0, Vec3(0)},
                                 {0.25f, {0, -35, 0}},
                                 {0.35f, {0, 20, 0}},
                                 {0.45f, {0, -35, 0}},
                                 {0.55f, {0, 20, 0}},
                                 {0.7f, Vec3(0)}}),
                Track("fang_r", {{0, Vec3(0)},
                                 {0.25f, {0, 35, 0}},
                                 {0.35f, {0, -20, 0}},
                                 {0.45f, {0, 35, 0}},
                                 {0.55f, {0, -20, 0}},
                                 {0.7f, Vec3(0)}}),
                Track("leg_a", {{0, Vec3(0)}, {0.2f, {0, 0, -20}}, {0.4f, Vec3(0)}})};
  // One value feeds both leg tracks and Walk, which keeps the loops equal. The two leg groups
  // swing in opposite directions.
  const float w = 0.5f;
  std::vector<LimbTrack> walk = {
      Track("leg_a", {{0, {0, 22, 8}}, {w * 0.5f, {0, -22, -8}}, {w, {0, 22, 8}}}),
      Track("leg_b", {{0, {0, -22, -8}}, {w * 0.5f, {0, 22, 8}}, {w, {0, -22, -8}}})};
  return Make({Idle(), Walk(w, walk), bite, Die()});
}

BossMotion RobotBoss() {
  // Two blows in one state: the left arm lands at 0.35 and the right at 0.7, each with its own
  // event, while the body turns to -20 and then 20 degrees to follow them.
  StateSpec punches = Attack("Attack", 1.1f, {{0.35f, "BossAttack1Hit"}, {0.7f, "BossAttack2Hit"}});
  punches.offset =
      Keys({{0, Vec3(0)}, {0.35f, {0, 0, 0.2f}}, {0.5f, Vec3(0)}, {0.7f, {0, 0, 0.2f}}, {1.1f, Vec3(0)}});
  punches.rotation = Keys({{0, Vec3(0)}, {0.35f, {0, -20, 0}}, {0.7f, {0, 20, 0}}, {1.1f, Vec3(0)}});
  punches.limbs = {
      Track("arm_l", {{0, Vec3(0)}, {0.2f, {-40, 0, 0}}, {0.35f, {-90, 0, 0}}, {0.55f, Vec3(0)}}),
      Track("arm_r", {{0, Vec3(0)}, {0.55f, {-40, 0, 0}}, {0.7f, {-90, 0, 0}}, {0.9f, Vec3(0)}})};
  return Make({Idle(), Walk(1.0f, Stride(1.0f, 20, 16)), punches, Die()});
}

BossMotion AlienHorror() {
  StateSpec strike = Attack("Attack", 1.0f, {{0.45f, "BossAttack1Hit"}});
  Lunge(strike, 0.45f, 0.35f);
  strike.limbs = {Strike("tentacle_f", 0.45f, 1.0f)};
  StateSpec pound = Attack("Attack_Left", 1.2f, {{0.65f, "BossAttack3Hit"}});
  Slam(pound, 0.65f, 0.45f);
  pound.limbs = {
      Track("tentacle", {{0, Vec3(0)}, {0.4f, {-60, 0, 0}}, {0.65f, {25, 0, 0}}, {1.2f, Vec3(0)}})};
  // Joins a lunge and a pound in one state. Lunge shapes offset and rotation around the first hit
  // at 0.4; it does not touch scale, so the squash for the second hit at 0.95 is written by hand.
  StateSpec both = Attack("Attack_Right", 1.4f, {{0.4f, "BossAttack1Hit"}, {0.95f, "BossAttack3Hit"}});
  Lunge(both, 0.4f, 0.3f);
  both.scale = Keys({{0, Vec3(1)},
                     {0.7f, Vec3(0.95f, 1.1f, 0.95f)},
                     {0.95f, Vec3(1.15f, 0.82f, 1.15f)},
                     {1.15f, Vec3(1)},
                     {1.4f, Vec3(1)}});
  both.limbs = {
      Strike("tentacle_f", 0.4f, 0.8f),
      Track("tentacle", {{0.5f, Vec3(0)}, {0.75f, {-60, 0, 0}}, {0.95f, {25, 0, 0}}, {1.4f, Vec3(0)}})};
  std::vector<LimbTrack> walk = {
      Track("tentacle", {{0, {12, 0, 0}}, {0.6f, {-12, 0, 0}}, {1.2f, {12, 0, 0}}}),
      Track("tentacle_f", {{0, {-10, 0, 0}}, {0.6f, {10, 0, 0}}, {1.2f, {-10, 0, 0}}})};
  return Make({Idle(), Walk(1.2f, walk), strike, pound, both, Die()});
}

BossMotion AlienSerpent() {
  StateSpec slam = Attack("Attack", 1.3f, {{0.7f, "BossAttack3Hit"}});
  Slam(slam, 0.7f, 0.5f);
  slam.limbs = {Strike("arm_l", 0.7f, 1.3f), Strike("arm_r", 0.7f, 1.3f),
                Track("neck", {{0, Vec3(0)}, {0.45f, {-20, 0, 0}}, {0.7f, {25, 0, 0}}, {1.3f, Vec3(0)}})};
  StateSpec left = Attack("Attack_Left", 1.0f, {{0.45f, "BossAttack1Hit"}});
  // Sweep and Swing must get the same side, or the arm would cut against the turn of the body: -1
  // goes with arm_l, 1 with arm_r.
  Sweep(left, 0.45f, -1);
  left.limbs = {Swing("arm_l", 0.45f, 1.0f, -1)};
  StateSpec right = Attack("Attack_Right", 1.0f, {{0.45f, "BossAttack2Hit"}});
  Sweep(right, 0.45f, 1);
  right.limbs = {Swing("arm_r", 0.45f, 1.0f, 1)};
  std::vector<LimbTrack> walk = {Track("neck", {{0, {0, 0, 8}}, {0.7f, {0, 0, -8}}, {1.4f, {0, 0, 8}}}),
                                 Track("coil", {{0, {0, 10, 0}}, {0.7f, {0, -10, 0}}, {1.4f, {0, 10, 0}}})};
  return Make({Idle(), Walk(1.4f, walk), slam, left, right, Die()});
}

BossMotion FireDemon() {
  StateSpec nova = Attack("Attack", 1.6f, {{0.85f, "BossAttack3Hit"}});
  Slam(nova, 0.85f, 0.6f);
  // Written out because Strike has no sideways part: here the arms also spread to 60 degrees,
  // mirrored left and right, as they come down at 0.85.
  nova.limbs = {
      Track("arm_l", {{0, Vec3(0)}, {0.6f, {-170, 0, -20}}, {0.85f, {-30, 0, -60}}, {1.6f, Vec3(0)}}),
      Track("arm_r", {{0, Vec3(0)}, {0.6f, {-170, 0, 20}}, {0.85f, {-30, 0, 60}}, {1.6f, Vec3(0)}}),
      Track("wing_l", {{0, Vec3(0)}, {0.85f, {0, -40, 0}}, {1.6f, Vec3(0)}}),
      Track("wing_r", {{0, Vec3(0)}, {0.85f, {0, 40, 0}}, {1.6f, Vec3(0)}})};
  StateSpec left = Attack("Attack_Left", 1.2f, {{0.55f, "BossAttack1Hit"}});
  Sweep(left, 0.55f, -1);
  left.limbs = {Swing("arm_l", 0.55f, 1.2f, -1)};
  StateSpec right = Attack("Attack_Right", 1.2f, {{0.55f, "BossAttack2Hit"}});
  Sweep(right, 0.55f, 1);
  right.limbs = {Swing("arm_r", 0.55f, 1.2f, 1)};
  std::vector<LimbTrack> walk = Stride(1.3f, 18, 12);
  // The wings mirror each other and use the walk's 1.3, so they loop with the stride.
  walk.push_back(Track("wing_l", {{0, {0, -10, 0}}, {0.65f, {0, 10, 0}}, {1.3f, {0, -10, 0}}}));
  walk.push_back(Track("wing_r", {{0, {0, 10, 0}}, {0.65f, {0, -10, 0}}, {1.3f, {0, 10, 0}}}));
  return Make({Idle(), Walk(1.3f, walk), nova, left, right, Die(1.4f)});
}

BossMotion Golem() {
  StateSpec slam = Attack("Attack", 1.6f, {{0.9f, "BossAttack1Hit"}});
  Slam(slam, 0.9f, 0.3f);
  // The arms are up at 0.6, just after the body's highest point at 0.585 (0.65 of the hit time),
  // and both come down together at 0.9.
  slam.limbs = {Track("arm_l", {{0, Vec3(0)}, {0.6f, {-165, 0, 0}}, {0.9f, {-35, 0, 0}}, {1.6f, Vec3(0)}}),
                Track("arm_r", {{0, Vec3(0)}, {0.6f, {-165, 0, 0}}, {0.9f, {-35, 0, 0}}, {1.6f, Vec3(0)}})};
  return Make({Idle(), Walk(1.5f, Stride(1.5f, 16, 10)), slam, Die(1.5f)});
}

// --- champions ----------------------------------------------------------------------------------

BossMotion ChampionFists() {
  StateSpec fists = Attack("Attack", 0.9f, {{0.3f, "BossAttack1Hit"}, {0.6f, "BossAttack2Hit"}});
  fists.offset =
      Keys({{0, Vec3(0)}, {0.3f, {0, 0, 0.08f}}, {0.45f, Vec3(0)}, {0.6f, {0, 0, 0.08f}}, {0.9f, Vec3(0)}});
  // No "Die" state is given, so this controller has no fall to trigger. The walk has no limb
  // tracks, only the movement of the whole body.
  return Make({Idle(), Walk(0.8f, {}), fists});
}

BossMotion ChampionThrust() {
  StateSpec thrust = Attack("Attack", 0.8f, {{0.35f, "BossAttack1Hit"}});
  thrust.offset = Keys({{0, Vec3(0)}, {0.2f, {0, 0, -0.06f}}, {0.35f, {0, 0, 0.14f}}, {0.8f, Vec3(0)}});
  return Make({Idle(), Walk(0.8f, {}), thrust});
}

BossMotion ChampionThrow() {
  // Built without the Attack helper, so it carries neither a hit nor a finish event. The name
  // still makes it an attack for Make, with the same ways in and the same return to walking.
  StateSpec toss{"Attack", 0.6f};
  toss.rotation = Keys({{0, Vec3(0)}, {0.2f, {-8, 0, 0}}, {0.35f, {8, 0, 0}}, {0.6f, Vec3(0)}});
  return Make({Idle(), Walk(0.8f, {}), toss});
}

BossMotion ChampionPunches() {
  StateSpec punches = Attack("Attack", 1.05f, {{0.35f, "BossAttack1Hit"}, {0.7f, "BossAttack2Hit"}});
  punches.offset =
      Keys({{0, Vec3(0)}, {0.35f, {0, 0, 0.12f}}, {0.5f, Vec3(0)}, {0.7f, {0, 0, 0.12f}}, {1.05f, Vec3(0)}});
  // The one champion with a fall of its own.
  return Make({Idle(), Walk(0.9f, {}), punches, Die(1.0f)});
}

// With no attack in the list, the single transition is from "Idle" to "Walk".
BossMotion ChampionWalkOnly() { return Make({Idle(), Walk(0.8f, {})}); }

}  // namespace

const BossMotion& BossMotionFor(BossLook look) {
  // In the order of BossLook.
  static const std::array<BossMotion, 8> motions = {Metalon(),   ToonLizard(),  SpiderlingVenom(),
                                                    RobotBoss(), AlienHorror(), AlienSerpent(),
                                                    FireDemon(), Golem()};
  // The look is used directly as an index, so the array must keep the enum's order. A value
  // outside it, a negative one included since it turns into a huge unsigned number, gets the last
  // entry, the golem.
  const auto i = static_cast<size_t>(look);
  return i < motions.size() ? motions[i] : motions.back();
}

const BossMotion& ChampionMotionFor(RobotUnitType kind) {
  // All of these are built on the first call, whichever kind is asked for.
  static const BossMotion fists = ChampionFists(), thrust = ChampionThrust(), toss = ChampionThrow(),
                          punches = ChampionPunches(), walk = ChampionWalkOnly();
  switch (kind) {
    case RobotUnitType::spear:
      return thrust;
    case RobotUnitType::bomber:
    case RobotUnitType::magic:
      return toss;
    case RobotUnitType::giant:
      return punches;
    case RobotUnitType::archer:
      return walk;
    // Any kind not named above fights with its fists.
    default:
      return fists;
  }
}

// Returns -1 both for an unknown state and for a state without the event; 0 is a valid time, so
// test for a negative result. If an event occurs twice, the first in the list counts. For the
// robot boss, "Attack" with "BossAttack2Hit" gives 0.7.
float EventTime(const eng::AnimatorController& controller, const std::string& state,
                const std::string& event) {
  const int index = controller.StateIndex(state);
  if (index < 0) return -1;
  for (const AnimationEvent& e : controller.states[static_cast<size_t>(index)].clip.events)
    if (e.function == event) return e.time;
  return -1;
}

}  // namespace gs::content
