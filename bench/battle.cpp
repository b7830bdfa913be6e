// Battles through the real game: start-up to the main screen, the stage and enemy layout built by
// the battle builder, the player's teams from the team templates, the start tap, and the fight to
// its end (teams marching, separating, units fighting, effects, figures, camera).
//
// 1. 500 units (250 a side): the engine's frame (game logic + physics) against a bare Bullet
//    world that steps the same bodies (each unit's capsule from the moment its team separates,
//    the team bodies while they march, the stage's static colliders) with the forces recorded
//    from the game run, frame by frame, the same fixed steps per frame, the same velocity update.
// 2. The frame cost at 100 units against 500, over the same first seconds of the fight, beside bare
//    Bullet's own growth over the same replayed seconds: the goal is relative to Bullet's.
// 3. A chapter-1 battle (level 7) simulated headless against the real time it plays.
// The game runs with the render and audio systems `--headless` installs. Rounds interleave every
// case; each ratio is the median of the rounds' ratios.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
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

constexpr float kDt = 0.02f;

// Counts the fixed steps of each frame (the physics runs once per step) and times the physics:
// the counter is the last component of the step, the probe the last service after the physics.
int gSteps = 0;
Clock::time_point gStepStart;
double gPhysicsMs = 0;
struct StepCounter : eng::Component {
  void FixedUpdate() override {
    ++gSteps;
    gStepStart = Clock::now();
  }
};
struct PhysicsProbe : eng::Subsystem {
  void FixedStep(float) override { gPhysicsMs += Ms(gStepStart, Clock::now()); }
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
    engine.AddSubsystem(std::make_unique<PhysicsProbe>());
  });
  g.scenario.Quiet().Start();
  g.engine = &g.scenario.engine();
  g.battle = gs::BattleManager::mInstance;
  gBenchEvents.finished = &g.finished;
  g.events = std::make_unique<gs::UseBattleEvents>(&gBenchEvents);
  eng::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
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

// ---- recording ----

struct BodyState {
  bool live = false;
  eng::Vec3 pos{0}, vel{0}, force{0}, torque{0};
  eng::Quat rot{1, 0, 0, 0};
};
struct BodyInfo {
  bool team = false;
  float mass = 1, drag = 0, angularDrag = 0.05f, friction = 0.6f;
  bool gravity = true;
  uint32_t constraints = 0;
  std::unique_ptr<btCollisionShape> shape;
  float centerY = 0;  // the collider's centre above the body's origin; bare bodies sit on the centre
};
struct Recording {
  std::vector<BodyInfo> bodies;
  std::vector<int> steps;                                  // fixed steps per frame
  std::vector<std::vector<BodyState>> frames;              // state at the end of each frame
  std::vector<std::pair<btTransform, btVector3>> statics;  // box colliders without a body
  int units = 0;
};

struct Tracked {
  gs::RobotBase* unit = nullptr;
  gs::RobotTeam* team = nullptr;
  bool wasSmooth = false;
};

std::vector<Tracked> Track(Recording& rec) {
  std::vector<Tracked> out;
  gs::RobotTeamManager* m = gs::RobotTeamManager::mInstance;
  for (const gs::TeamList* side : {&m->mTeamInBattleList, &m->mEnemyTeamInBattleList})
    for (const auto& ref : *side) {
      gs::RobotTeam* team = ref.Get();
      if (!team) continue;
      BodyInfo info;
      info.team = true;
      auto* box = static_cast<eng::BoxCollider*>(team->mCollider.Get());
      eng::Rigidbody* rb = team->mRigidbody.Get();
      info.mass = rb->mass();
      info.drag = rb->drag();
      info.angularDrag = rb->angularDrag();
      info.gravity = rb->useGravity();
      info.constraints = rb->constraints();
      info.friction = box->friction();
      const eng::Vec3 h = box->size() * 0.5f;
      auto shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
      shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
      info.centerY = box->center().y;
      info.shape = std::move(shape);
      rec.bodies.push_back(std::move(info));
      out.push_back({nullptr, team, false});
      for (const auto& uref : team->mRobotList) {
        gs::RobotBase* u = uref.Get();
        if (!u) continue;
        auto* cap = static_cast<eng::CapsuleCollider*>(u->mCollider.Get());
        BodyInfo ui;
        eng::Rigidbody* urb = u->mRigidbody.Get();
        ui.mass = urb->mass();
        ui.drag = urb->drag();
        ui.angularDrag = urb->angularDrag();
        ui.gravity = urb->useGravity();
        ui.constraints = urb->constraints();
        ui.friction = cap->friction();
        const float s = u->transform()->lossyScale().x;
        const float r = cap->radius() * s;
        ui.shape = std::make_unique<btCapsuleShape>(r, std::max(cap->height() * s - 2 * r, 0.0f));
        ui.centerY = cap->center().y * s;
        rec.bodies.push_back(std::move(ui));
        out.push_back({u, nullptr, false});
        ++rec.units;
      }
    }
  return out;
}

void RecordStatics(Recording& rec) {
  for (eng::Scene* scene : {eng::SceneManager::GetSceneByName("Stage_Battle")}) {
    if (!scene) continue;
    for (eng::GameObject* root : scene->GetRootGameObjects())
      for (eng::BoxCollider* c : root->GetComponentsInChildren<eng::BoxCollider>()) {
        if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        eng::Transform* t = c->transform();
        const eng::Vec3 p = t->TransformPoint(c->center());
        const eng::Quat q = t->rotation();
        const eng::Vec3 h = c->size() * glm::abs(t->lossyScale()) * 0.5f;
        rec.statics.push_back({btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)),
                               btVector3(h.x, h.y, h.z)});
      }
  }
}

std::vector<BodyState> Snapshot(std::vector<Tracked>& tracked, bool battle_running) {
  std::vector<BodyState> out(tracked.size());
  for (size_t i = 0; i < tracked.size(); ++i) {
    Tracked& t = tracked[i];
    BodyState& s = out[i];
    eng::Rigidbody* rb = t.unit ? t.unit->mRigidbody.Get() : t.team->mRigidbody.Get();
    eng::Collider* col = t.unit ? t.unit->mCollider.Get() : t.team->mCollider.Get();
    if (!rb || !col) continue;
    s.live = rb->gameObject()->activeInHierarchy() && col->enabled() && !rb->isKinematic();
    s.pos = rb->transform()->position();
    s.rot = rb->transform()->rotation();
    s.vel = rb->velocity();
    if (t.unit) {
      const bool pushing =
          s.live && t.unit->mIsMoveBySelf && !t.unit->mIsDead && t.wasSmooth && t.unit->mTarget;
      if (pushing) s.force = t.unit->mCurrentForce * t.unit->mSpeedChangeFactor;
      if (s.live && t.unit->rotTime() > 0) s.torque = eng::Vec3(0, 100, 0);
      t.wasSmooth = t.unit->mIsSmoothForce;
    } else if (s.live && battle_running && !t.team->mIsSeparated && !t.team->mIsAllDead) {
      s.force = t.team->mForceDirection * t.team->mSpeedChangeFactor;
    }
  }
  return out;
}

// Runs the fight for at most `max_frames` (recording when asked); the engine's time in ms.
double Fight(Game& g, int max_frames, Recording* rec, int* frames_run) {
  std::vector<Tracked> tracked;
  if (rec) {
    tracked = Track(*rec);
    RecordStatics(*rec);
    rec->frames.push_back(Snapshot(tracked, false));
    rec->steps.push_back(0);
  }
  double ms = 0;
  int f = 0;
  for (; f < max_frames && !g.finished; ++f) {
    gSteps = 0;
    const auto t0 = Clock::now();
    g.engine->Tick();
    ms += Ms(t0, Clock::now());
    if (rec) {
      rec->steps.push_back(gSteps);
      rec->frames.push_back(Snapshot(tracked, g.battle->mIsBattleStart && !g.battle->mIsBattleFinish));
    }
  }
  if (frames_run) *frames_run = f;
  return ms;
}

// ---- the bare replay ----

double Replay(Recording& rec) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, 0, 0));  // gravity and drag go into the velocity update below
  std::vector<std::unique_ptr<btBoxShape>> static_shapes;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  for (auto& [pose, half] : rec.statics) {
    auto shape = std::make_unique<btBoxShape>(half);
    auto body =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape.get()));
    body->setWorldTransform(pose);
    body->setFriction(0);
    world.addRigidBody(body.get());
    static_shapes.push_back(std::move(shape));
    statics.push_back(std::move(body));
  }
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (BodyInfo& b : rec.bodies) {
    btVector3 inertia(0, 0, 0);
    b.shape->calculateLocalInertia(b.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.shape.get(), inertia);
    info.m_friction = b.friction;
    auto body = std::make_unique<btRigidBody>(info);
    const uint32_t k = b.constraints;
    body->setLinearFactor(btVector3(k & eng::kFreezePositionX ? 0 : 1, k & eng::kFreezePositionY ? 0 : 1,
                                    k & eng::kFreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(k & eng::kFreezeRotationX ? 0 : 1, k & eng::kFreezeRotationY ? 0 : 1,
                                     k & eng::kFreezeRotationZ ? 0 : 1));
    body->setActivationState(DISABLE_DEACTIVATION);
    bodies.push_back(std::move(body));
  }
  std::vector<char> in(bodies.size(), 0);
  auto pose = [](const BodyState& s) {
    return btTransform(btQuaternion(s.rot.x, s.rot.y, s.rot.z, s.rot.w),
                       btVector3(s.pos.x, s.pos.y, s.pos.z));
  };
  const auto t0 = Clock::now();
  for (size_t f = 1; f < rec.frames.size(); ++f) {
    const std::vector<BodyState>& before = rec.frames[f - 1];
    // What the last frame's game code did: bodies freed or stopped, teams turned, forces added.
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody* body = bodies[i].get();
      const BodyState& s = before[i];
      if (s.live && !in[i]) {
        // Bodies turn about the vertical only, so the centre stays straight above the origin.
        const btTransform centre =
            pose(s) * btTransform(btQuaternion::getIdentity(), btVector3(0, rec.bodies[i].centerY, 0));
        body->setWorldTransform(centre);
        body->setInterpolationWorldTransform(centre);
        body->setLinearVelocity(btVector3(s.vel.x, s.vel.y, s.vel.z));
        world.addRigidBody(body);
        in[i] = 1;
      } else if (!s.live && in[i]) {
        world.removeRigidBody(body);
        in[i] = 0;
      } else if (s.live && rec.bodies[i].team) {
        btTransform t = body->getWorldTransform();  // the turning tween moves the team's rotation
        t.setRotation(btQuaternion(s.rot.x, s.rot.y, s.rot.z, s.rot.w));
        body->setWorldTransform(t);
      }
    }
    for (int step = 0; step < rec.steps[f]; ++step) {
      for (size_t i = 0; i < bodies.size(); ++i) {
        if (!in[i]) continue;
        btRigidBody* body = bodies[i].get();
        const BodyInfo& b = rec.bodies[i];
        btVector3 v = body->getLinearVelocity();
        btVector3 w = body->getAngularVelocity();
        if (step == 0) {
          const BodyState& s = before[i];
          v += btVector3(s.force.x, s.force.y, s.force.z) * (kDt / b.mass);
          w += body->getInvInertiaTensorWorld() * btVector3(s.torque.x, s.torque.y, s.torque.z) * kDt;
        }
        if (b.gravity) v += btVector3(0, -9.81f * kDt, 0);
        v /= 1 + b.drag * kDt;
        v *= body->getLinearFactor();
        w /= 1 + b.angularDrag * kDt;
        w *= body->getAngularFactor();
        if (w.length2() > 49) w *= 7 / w.length();
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
      }
      world.stepSimulation(kDt, 0, kDt);
    }
  }
  const double ms = Ms(t0, Clock::now());
  for (size_t i = 0; i < bodies.size(); ++i)
    if (in[i]) world.removeRigidBody(bodies[i].get());
  for (auto& s : statics) world.removeRigidBody(s.get());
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
  // The first seconds of the fight at a size, with its bare replay: ms per frame, ours and Bullet's.
  auto window = [](int soldiers, int archers) {
    Game g;
    StartGame(g);
    BuildMirrorBattle(g, soldiers, archers);
    Tap(g);
    Recording rec;
    int n = 0;
    const double ms = Fight(g, kWindow, &rec, &n);
    return std::pair<double, double>{ms / std::max(1, n), Replay(rec) / std::max(1, n)};
  };
  for (int r = 0; r < kRounds; ++r) {
    // 1. 500 units, engine against the bare replay of the same battle.
    {
      Recording rec;
      int frames = 0;
      gPhysicsMs = 0;
      double ours = 0;
      {
        Game g;
        StartGame(g);
        BuildMirrorBattle(g, 30, 25);  // 150 soldiers + 100 archers a side
        Tap(g);
        gPhysicsMs = 0;
        ours = Fight(g, 30 * 90, &rec, &frames);
      }
      const double bare = Replay(rec);
      step.push_back(ours / bare);
      physics.push_back(gPhysicsMs / bare);
      speed500.push_back(frames / 30.0 * 1000.0 / ours);
      ours500 = ours, physics500 = gPhysicsMs, bare500 = bare, frames500 = frames;
      units = rec.units;
      steps = std::accumulate(rec.steps.begin(), rec.steps.end(), 0);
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
    // 3. A chapter-1 battle against the time it plays.
    {
      Game g;
      StartGame(g);
      g.battle->ReleaseBattle();
      g.engine->RunFrames(1);
      gs::account::SetInt("Account.Level", 7);
      gs::account::SetInt("Account.Chapter01Level", 7);
      gs::account::Set("Account.RobotTeamGrid", "102:104,201:103,301:105,101:204,");
      gs::BattleTable::mInstance->mForceEnmeyName = "";
      const auto t0 = Clock::now();
      g.battle->mBattleBuilder->BuildBattle();
      g.engine->RunFrames(20);
      Tap(g);
      int n = 0;
      Fight(g, 30 * 120, nullptr, &n);
      wall_ms = Ms(t0, Clock::now());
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
  std::printf("  bare Bullet, same bodies/forces: %8.2f ms total, %6.3f ms/frame\n", bare500,
              bare500 / frames500);
  std::printf("  frame cost, first %d s of the fight: %.3f ms at 100 units, %.3f ms at 500\n", kWindow / 30,
              per100, per500);
  std::printf("  chapter-1 level 7: %.1f s of battle (build included) in %.1f ms\n", sim_s, wall_ms);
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
