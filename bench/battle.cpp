// Battles through the real game: start-up to the main screen, the stage and enemy layout built by
// the battle builder, the player's teams from the team templates, the start tap, and the fight to
// its end (teams marching, separating, units fighting, effects, figures, camera).
//
// 1. 500 units (250 a side): the engine's frame (game logic + physics) against a bare Bullet
//    world stepping the same battle beside it. After our velocity update, just before our Bullet
//    steps, the pose and velocity of every body it holds are read; right after our step the bare
//    world takes the same bodies (each unit's capsule, the team boxes while they march, the stage's
//    static boxes) to those poses and velocities and steps once. Both worlds then hold the same
//    pairs and contacts in every step (printed), and both run in the same moments of machine load.
// 2. The frame cost at 100 units against 500, over the same first seconds of the fight, beside bare
//    Bullet's own growth over the same seconds: the goal is relative to Bullet's.
// 3. A chapter-1 battle (level 7) simulated headless against the real time it plays, with its build
//    and physics time, and the same battle once more beside its bare world (Bullet's own share).
// The game runs with the render and audio systems `--headless` installs. Rounds interleave every
// case; each ratio is the median of the rounds' ratios. Reading poses for the bare world, stepping
// it and counting its work is taken out of our side's times.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Backends.h"
#include "app/GameHost.h"
#include "app/GameOptions.h"
#include "content/prefabs/RegisterContent.h"
#include "content/prefabs/enemies/EnemyLayouts.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleBuilder.h"
#include "game/battle/BattleManager.h"
#include "game/battle/IdText.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/flow/GameEvents.h"
#include "game/flow/MainUI.h"
#include "tests/support/GameScenario.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Counts the fixed steps of each frame and times the physics step itself: the probe is the last
// service of the step and steps the world in the physics' place (its own stepping is off), so the
// game's FixedUpdate before it is not counted as physics. After our step it steps the bare world.
struct WorkSum {
  double steps = 0, objects = 0, overlaps = 0, manifolds = 0, points = 0;
  void Add(const WorkSum& now, const WorkSum& before) {  // what was added between the two
    steps += now.steps - before.steps;
    objects += now.objects - before.objects;
    overlaps += now.overlaps - before.overlaps;
    manifolds += now.manifolds - before.manifolds;
    points += now.points - before.points;
  }
  void Add(const eng::PhysicsWorld::Work& w) {
    ++steps;
    objects += static_cast<double>(w.objects);
    overlaps += static_cast<double>(w.overlaps);
    manifolds += static_cast<double>(w.manifolds);
    points += static_cast<double>(w.points);
  }
};
eng::PhysicsWorld::Work WorkOf(btDiscreteDynamicsWorld& world, btDispatcher& dispatcher) {
  eng::PhysicsWorld::Work w;
  w.objects = static_cast<size_t>(world.getNumCollisionObjects());
  w.overlaps = static_cast<size_t>(world.getPairCache()->getNumOverlappingPairs());
  w.manifolds = static_cast<size_t>(dispatcher.getNumManifolds());
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    w.points += static_cast<size_t>(dispatcher.getManifoldByIndexInternal(i)->getNumContacts());
  return w;
}

struct Shadow;
int gSteps = 0;  // this frame's
int gTotalSteps = 0;
double gPhysicsMs = 0;  // our physics steps
double gUntimedMs = 0;  // bench work inside the engine's frame: reading poses, the bare world, counts
double gHookMs = 0;     // of which inside our physics step
Shadow* gShadow = nullptr;
WorkSum gOurWork, gBareWork;
void StepShadow(float dt);

struct PhysicsProbe : eng::Subsystem {
  eng::PhysicsWorld* world = nullptr;
  void FixedStep(float dt) override {
    ++gSteps;
    ++gTotalSteps;
    if (eng::Physics::autoSimulation()) return;  // start-up: the world steps itself
    gHookMs = 0;
    const auto t0 = Clock::now();
    eng::Physics::Simulate(dt);
    const auto t1 = Clock::now();
    gPhysicsMs += Ms(t0, t1) - gHookMs;
    if (gShadow) {
      StepShadow(dt);
      gOurWork.Add(world->work());
    }
    gUntimedMs += gHookMs + Ms(t1, Clock::now());
  }
};

// ---- the game run ----

struct Game {
  gs::test::GameScenario scenario;
  eng::Engine* engine = nullptr;
  gs::BattleManager* battle = nullptr;
  bool finished = false;
  std::unique_ptr<gs::UseBattleEvents> events;  // the game's, with the battle's end taken here
};

struct BenchEvents final : gs::GameBattleEvents {
  bool* finished = nullptr;
  void BattleFinish(bool, bool) override { *finished = true; }
};
BenchEvents gBenchEvents;

// One side: `soldiers` teams of five soldiers and `archers` teams of four archers, in a block.
std::vector<int> ArmyIds(int soldiers, int archers) {
  std::vector<int> ids;
  for (int i = 0; i < soldiers; ++i) ids.push_back(i % 3 == 2 ? 103 : 102);
  for (int i = 0; i < archers; ++i) ids.push_back(202);
  return ids;
}

void StartGame(Game& g) {
  g.scenario.Install([](eng::Engine& engine) {
    gs::app::GameOptions shipped;
    shipped.headless = true;
    gs::app::HostDisplay display = gs::app::OpenDisplay(shipped);
    gs::app::InstallRenderAndAudio(engine, shipped, display);
    engine.AddSubsystem(std::make_unique<PhysicsProbe>())->world = engine.GetSubsystem<eng::PhysicsWorld>();
  });
  g.scenario.Quiet().Start();
  eng::Physics::SetAutoSimulation(false);
  g.engine = &g.scenario.engine();
  g.battle = gs::BattleManager::mInstance;
  gBenchEvents.finished = &g.finished;
  g.events = std::make_unique<gs::UseBattleEvents>(&gBenchEvents);
}

// Both sides of `per_side` units, built the way the game builds a battle; then the tap.
void BuildMirrorBattle(Game& g, int soldiers, int archers) {
  const std::vector<int> ids = ArmyIds(soldiers, archers);
  const std::string name = gs::IdText("Bench_", ids.size());
  eng::Resources::Register("Enemy/" + name, [ids, name] {
    gs::content::Formation f;
    f.mName = name;
    for (size_t i = 0; i < ids.size(); ++i)
      f.mTeams.push_back(
          {ids[i], 2.2f * static_cast<float>(i % 9) - 8.8f, 8.0f + 2.2f * static_cast<float>(i / 9), {}});
    return gs::content::BuildEnemyLayout(f, gs::content::Formations());
  });
  // The start-up built the first level behind the main screen; this battle replaces it.
  g.battle->ReleaseBattle();
  g.engine->RunFrames(1);
  gs::account::Set("Account.RobotTeamGrid", "");
  gs::BattleTable::mInstance->mForceEnmeyName = name;
  g.battle->mBattleBuilder->BuildBattle();
  g.engine->RunFrames(1);
  gs::RobotTeamManager* teams = gs::RobotTeamManager::mInstance;
  for (size_t i = 0; i < ids.size(); ++i) {
    eng::GameObject* go = eng::Resources::Instantiate(gs::IdText("Team/", ids[i]), teams->transform());
    go->transform()->SetPosition(
        {3.0f + 2.2f * static_cast<float>(i / 9), 0, 2.2f * static_cast<float>(i % 9) - 8.8f});
    teams->mTeamInBattleList.emplace_back(go->GetComponent<gs::RobotTeam>());
  }
  g.engine->RunFrames(1);
}

void Tap(Game& g) {
  gs::BattleArrow* arrow = g.battle->mBattleArrow.Get();
  arrow->mAnimator->SetEnabled(false);
  arrow->mArrow->SetLocalEulerAngles({0, 0, 20});
  g.battle->StartBattle();
}

// ---- the bare world ----

struct BodyInfo {
  bool team = false;
  float mass = 1, friction = 0.6f, restitution = 0;
  float scale = 0;  // the shape is made for this scale (of the unit's object; a team's is 1)
  uint32_t constraints = 0;
  std::unique_ptr<btCollisionShape> shape;
  float centerY = 0;  // the collider's centre above the body's origin; bare bodies sit on the centre
};

struct Tracked {
  eng::Rigidbody* rb = nullptr;
  eng::Collider* collider = nullptr;
};

// The same bodies in bare Bullet, set up as a direct user of Bullet would: dynamic bodies that
// never sleep, static boxes that do (their bounds are not refreshed each step, as in our world).
struct Shadow {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<BodyInfo> infos;
  std::vector<Tracked> tracked;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btBoxShape>> staticShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  struct Start {
    bool live = false;
    btTransform pose = btTransform::getIdentity();
    btVector3 v{0, 0, 0}, w{0, 0, 0};
    float scale = 1;
  };
  std::vector<Start> starts;  // where our Bullet starts this step from
  std::vector<char> in;
  double ms = 0;
  int units = 0;

  Shadow() {
    world.setGravity(btVector3(0, 0, 0));
    world.setForceUpdateAllAabbs(false);
  }
  ~Shadow() {
    for (size_t i = 0; i < bodies.size(); ++i)
      if (in[i]) world.removeRigidBody(bodies[i].get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }
  void Track();
  void AddStatics();
  void Read();
  void Step(float dt);
};

// The collider's shape at `scale` (units grow to full size when their team starts marching).
void MakeShape(BodyInfo& info, eng::Collider* col, float scale) {
  info.scale = scale;
  if (info.team) {
    auto* box = static_cast<eng::BoxCollider*>(col);
    const eng::Vec3 h = box->size() * scale * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
    info.centerY = box->center().y * scale;
    info.shape = std::move(shape);
  } else {
    auto* cap = static_cast<eng::CapsuleCollider*>(col);
    const float r = cap->radius() * scale;
    info.shape = std::make_unique<btCapsuleShape>(r, std::max(cap->height() * scale - 2 * r, 0.0f));
    info.centerY = cap->center().y * scale;
  }
}

void AddBody(Shadow& sh, eng::Rigidbody* rb, eng::Collider* col, bool team) {
  BodyInfo info;
  info.team = team;
  info.mass = rb->mass();
  info.constraints = rb->constraints();
  info.friction = col->friction();
  info.restitution = col->bounciness();
  MakeShape(info, col, rb->transform()->lossyScale().x);
  if (!team) ++sh.units;
  btRigidBody::btRigidBodyConstructionInfo ci(info.mass, nullptr, info.shape.get());
  ci.m_friction = info.friction;
  ci.m_restitution = info.restitution;
  auto body = std::make_unique<btRigidBody>(ci);
  const uint32_t k = info.constraints;
  body->setLinearFactor(btVector3(k & eng::kFreezePositionX ? 0 : 1, k & eng::kFreezePositionY ? 0 : 1,
                                  k & eng::kFreezePositionZ ? 0 : 1));
  body->setAngularFactor(btVector3(k & eng::kFreezeRotationX ? 0 : 1, k & eng::kFreezeRotationY ? 0 : 1,
                                   k & eng::kFreezeRotationZ ? 0 : 1));
  body->setActivationState(DISABLE_DEACTIVATION);
  sh.infos.push_back(std::move(info));
  sh.tracked.push_back({rb, col});
  sh.bodies.push_back(std::move(body));
  sh.in.push_back(0);
  sh.starts.emplace_back();
}

void Shadow::Track() {
  gs::RobotTeamManager* m = gs::RobotTeamManager::mInstance;
  for (const gs::TeamList* side : {&m->mTeamInBattleList, &m->mEnemyTeamInBattleList})
    for (const auto& ref : *side) {
      gs::RobotTeam* team = ref.Get();
      if (!team) continue;
      AddBody(*this, team->mRigidbody.Get(), team->mCollider.Get(), true);
      for (const auto& uref : team->mRobotList)
        if (gs::RobotBase* u = uref.Get()) AddBody(*this, u->mRigidbody.Get(), u->mCollider.Get(), false);
    }
}

void Shadow::AddStatics() {
  for (eng::Scene* scene : {eng::SceneManager::GetSceneByName("Stage_Battle")}) {
    if (!scene) continue;
    for (eng::GameObject* root : scene->GetRootGameObjects())
      for (eng::BoxCollider* c : root->GetComponentsInChildren<eng::BoxCollider>()) {
        if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        eng::Transform* t = c->transform();
        const eng::Vec3 p = t->TransformPoint(c->center());
        const eng::Quat q = t->rotation();
        const eng::Vec3 h = c->size() * glm::abs(t->lossyScale()) * 0.5f;
        auto shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        obj->setFriction(c->friction());
        obj->setRestitution(c->bounciness());
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(obj.get());
        obj->forceActivationState(ISLAND_SLEEPING);
        staticShapes.push_back(std::move(shape));
        statics.push_back(std::move(obj));
      }
  }
}

// Inside our step, after the velocity update: what our Bullet is about to step from.
void Shadow::Read() {
  for (size_t i = 0; i < tracked.size(); ++i) {
    const Tracked& t = tracked[i];
    Start& s = starts[i];
    s.live = t.rb->isSimulated() && !t.rb->isKinematic() && t.collider->enabled() &&
             t.rb->gameObject()->activeInHierarchy();
    if (!s.live) continue;
    s.scale = t.rb->transform()->lossyScale().x;
    const eng::Vec3 p = t.rb->position();
    const eng::Quat q = t.rb->rotation();
    s.pose = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)) *
             btTransform(btQuaternion::getIdentity(),
                         btVector3(0, infos[i].centerY * s.scale / infos[i].scale, 0));
    const eng::Vec3 v = t.rb->velocity(), w = t.rb->angularVelocity();
    s.v = btVector3(v.x, v.y, v.z);
    s.w = btVector3(w.x, w.y, w.z);
  }
}

void Shadow::Step(float dt) {
  const auto t0 = Clock::now();
  for (size_t i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i].get();
    const Start& s = starts[i];
    BodyInfo& info = infos[i];
    if (s.live && s.scale != info.scale) {
      // A new size: a new shape, as our world makes one (out of the world and back in).
      if (in[i]) world.removeRigidBody(body);
      in[i] = 0;
      MakeShape(info, tracked[i].collider, s.scale);
      body->setCollisionShape(info.shape.get());
    }
    if (s.live && !in[i]) {
      btVector3 inertia(0, 0, 0);
      info.shape->calculateLocalInertia(info.mass, inertia);
      body->setMassProps(info.mass, inertia);
      body->updateInertiaTensor();
    }
    if (s.live) {
      body->setWorldTransform(s.pose);
      body->setLinearVelocity(s.v);
      body->setAngularVelocity(s.w);
    }
    if (s.live && !in[i]) {
      body->setInterpolationWorldTransform(s.pose);
      world.addRigidBody(body);
    } else if (!s.live && in[i]) {
      world.removeRigidBody(body);
    }
    in[i] = s.live;
  }
  world.stepSimulation(dt, 0, dt);
  ms += Ms(t0, Clock::now());
  gBareWork.Add(WorkOf(world, dispatcher));
}

void StepShadow(float dt) { gShadow->Step(dt); }

// Runs the fight for at most `max_frames`, with the bare world beside it when given; the engine's
// time in ms (without the bench's own work).
double Fight(Game& g, int max_frames, Shadow* sh, int* frames_run) {
  eng::PhysicsWorld* physics = g.engine->GetSubsystem<eng::PhysicsWorld>();
  if (sh) {
    sh->Track();
    sh->AddStatics();
    gShadow = sh;
    physics->SetBeforeBulletStep([sh] {
      const auto t0 = Clock::now();
      sh->Read();
      gHookMs += Ms(t0, Clock::now());
    });
  }
  double ms = 0;
  int f = 0;
  for (; f < max_frames && !g.finished; ++f) {
    gSteps = 0;
    const double untimed = gUntimedMs;
    const auto t0 = Clock::now();
    g.engine->Tick();
    ms += Ms(t0, Clock::now()) - (gUntimedMs - untimed);
  }
  physics->SetBeforeBulletStep(nullptr);
  gShadow = nullptr;
  if (frames_run) *frames_run = f;
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  eng::Log::SetEnabled(false);
  eng::Haptics::SetEnabled(false);

  constexpr int kRounds = 5;
  constexpr int kWindow = 30 * 8;
  std::vector<double> step, physics, speed500, growthOurs, growthBare, growthRel, chapter;
  int frames500 = 0, units = 0, steps = 0;
  double ours500 = 0, physics500 = 0, bare500 = 0, per100 = 0, per500 = 0, sim_s = 0, wall_ms = 0;
  WorkSum ourWork500, bareWork500;  // of the 500-unit battles
  double build_ms = 0, chapter_physics_ms = 0, chapter_ours_ms = 0, chapter_bare_ms = 0;
  // The first seconds of the fight at a size, with the bare world: ms per frame, ours and Bullet's.
  auto window = [](int soldiers, int archers) {
    Game g;
    StartGame(g);
    BuildMirrorBattle(g, soldiers, archers);
    Tap(g);
    Shadow sh;
    int n = 0;
    const double ms = Fight(g, kWindow, &sh, &n);
    return std::pair<double, double>{ms / std::max(1, n), sh.ms / std::max(1, n)};
  };
  for (int r = 0; r < kRounds; ++r) {
    // 1. 500 units, engine against the bare world stepping the same battle.
    {
      Game g;
      StartGame(g);
      BuildMirrorBattle(g, 30, 25);  // 150 soldiers + 100 archers a side
      Tap(g);
      Shadow sh;
      gPhysicsMs = 0;
      gTotalSteps = 0;
      const WorkSum ourBefore = gOurWork, bareBefore = gBareWork;
      int frames = 0;
      const double ours = Fight(g, 30 * 90, &sh, &frames);
      step.push_back(ours / sh.ms);
      physics.push_back(gPhysicsMs / sh.ms);
      ours500 = ours, physics500 = gPhysicsMs, bare500 = sh.ms, frames500 = frames;
      units = sh.units;
      steps = gTotalSteps;
      ourWork500.Add(gOurWork, ourBefore);
      bareWork500.Add(gBareWork, bareBefore);
    }
    // The same battle as shipped, with no bare world beside it sharing the caches.
    {
      Game g;
      StartGame(g);
      BuildMirrorBattle(g, 30, 25);
      Tap(g);
      int frames = 0;
      const double ours = Fight(g, 30 * 90, nullptr, &frames);
      speed500.push_back(frames / 30.0 * 1000.0 / ours);
    }
    // 2. 100 against 500 units over the same first seconds, ours and bare Bullet's.
    {
      const auto [ours100, bare100] = window(6, 5);  // 30 soldiers + 20 archers a side
      const auto [ours5, bare5] = window(30, 25);
      growthOurs.push_back(ours5 / ours100);
      growthBare.push_back(bare5 / bare100);
      growthRel.push_back((ours5 / ours100) / (bare5 / bare100));
      per100 = ours100, per500 = ours5;
    }
    // 3. A chapter-1 battle against the time it plays; then once more beside its bare world, for
    //    what Bullet alone takes of that time.
    for (const bool beside : {false, true}) {
      Game g;
      StartGame(g);
      g.battle->ReleaseBattle();
      g.engine->RunFrames(1);
      gs::account::SetInt("Account.Level", 7);
      gs::account::SetInt("Account.Chapter01Level", 7);
      gs::account::Set("Account.RobotTeamGrid", "102:104,201:103,301:105,101:204,");
      gs::BattleTable::mInstance->mForceEnmeyName = "";
      const auto t0 = Clock::now();
      gPhysicsMs = 0;
      g.battle->mBattleBuilder->BuildBattle();
      g.engine->RunFrames(20);
      Tap(g);
      const double build = Ms(t0, Clock::now());
      int n = 0;
      Shadow sh;
      Fight(g, 30 * 120, beside ? &sh : nullptr, &n);
      if (beside) {
        chapter_ours_ms = gPhysicsMs, chapter_bare_ms = sh.ms;
        continue;
      }
      wall_ms = Ms(t0, Clock::now());
      build_ms = build;
      chapter_physics_ms = gPhysicsMs;
      sim_s = (n + 20) / 30.0;
      chapter.push_back(sim_s * 1000.0 / wall_ms);
    }
  }

  std::printf(
      "battle: %d units, %d frames of 1/30 s to the end (%d fixed steps); last of %d interleaved rounds:\n",
      units, frames500, steps, kRounds);
  std::printf("  engine frame (game + physics):   %8.2f ms total, %6.3f ms/frame\n", ours500,
              ours500 / frames500);
  std::printf("    of which the physics step:     %8.2f ms total, %6.3f ms/frame\n", physics500,
              physics500 / frames500);
  std::printf("  bare Bullet, same bodies, poses:  %8.2f ms total, %6.3f ms/frame\n", bare500,
              bare500 / frames500);
  auto perStep = [](const char* side, const WorkSum& w) {
    const double n = std::max(1.0, w.steps);
    std::printf("  %s per step: %.0f objects, %.0f overlapping pairs, %.0f manifolds, %.0f contact points\n",
                side, w.objects / n, w.overlaps / n, w.manifolds / n, w.points / n);
  };
  perStep("our world  ", ourWork500);
  perStep("bare Bullet", bareWork500);
  std::printf("  frame cost, first %d s of the fight: %.3f ms at 100 units, %.3f ms at 500\n", kWindow / 30,
              per100, per500);
  std::printf(
      "  chapter-1 level 7: %.1f s of battle (build included) in %.1f ms: build and first 20 frames %.1f ms, "
      "physics steps %.1f ms\n",
      sim_s, wall_ms, build_ms, chapter_physics_ms);
  std::printf("  chapter-1 level 7 beside its bare world: our physics %.1f ms, bare Bullet %.1f ms\n",
              chapter_ours_ms, chapter_bare_ms);
  std::printf("medians of %d rounds: our 100->500 growth %.2f, bare Bullet's own growth %.2f\n", kRounds,
              Median(growthOurs), Median(growthBare));
  std::printf(
      "battle: step (logic + physics, shipped headless systems) vs bare Bullet, 500 units %.2f (goal <= "
      "1.3)\n",
      Median(step));
  std::printf("battle: physics part of the battle vs its bare Bullet replay %.2f (goal <= 1.15)\n",
              Median(physics));
  std::printf("battle: our 100->500-unit growth vs bare Bullet's own growth %.2f (goal <= 1.1)\n",
              Median(growthRel));
  std::printf("battle: headless 500-unit battle vs real time %.1fx (goal >= 15)\n", Median(speed500));
  std::printf("battle: headless chapter-1 battle vs real time %.0fx (goal >= 150)\n", Median(chapter));
  return 0;
}
