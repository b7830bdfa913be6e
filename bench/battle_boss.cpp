// A boss fight at scale: one golem (radius-10 slams every 3.5 s) against 300 player units of every
// kind (melee closing in, ranged units shooting, bombs and magic balls), with the boss's animator,
// limb poser, hit effects and the units' figure animation, for 300 frames of 1/30 s. Against it,
// bare Bullet: the same 301 capsules with the same masses and drag on the same ground, each pushed
// toward the other side every step, for the same simulated time. The ratio is what the game adds
// on top of the physics it needs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchKit.h"
#include "content/prefabs/bosses/BossData.h"
#include "content/prefabs/bosses/BossKinds.h"
#include "content/prefabs/bosses/BossTemplates.h"
#include "content/prefabs/units/BattleEffects.h"
#include "content/prefabs/units/UnitBuilder.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotArcher.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"

namespace {

constexpr int kUnits = 300;
constexpr int kFrames = 300;
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kDt = 0.02f;
constexpr int kSteps = static_cast<int>(kFrames * kFrame / kDt + 0.5f);
constexpr int kRounds = 5;
constexpr int kBossId = 818;  // chapter 1's golem

using bench::Clock;
using bench::Median;
using bench::Seconds;

// Front to back: melee rows first, ranged behind, like the player's board.
const int kIds[] = {104, 304, 404, 104, 504, 204, 604, 704, 204, 104};
int IdOf(int i) { return kIds[(i / 30) % 10]; }

eng::Vec3 Slot(int i) {
  const int col = i % 30, row = i / 30;
  return {(static_cast<float>(col) - 14.5f) * 1.1f, 0, -6.0f - 1.2f * static_cast<float>(row)};
}
const eng::Vec3 kBossAt{0, 0, 6};

struct Outcome {
  double seconds;
  int dead;
  double damage;  // hit points the units lost to the boss: the fight is real, not a walk
};

void Ground() {
  eng::GameObject* ground = eng::GameObject::Create("ground");
  ground->SetLayer(10);
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>(eng::Vec3(200, 1, 200));
}

Outcome RunBattle() {
  eng::Engine engine(eng::EngineConfig{});
  eng::PhysicsWorld::Install(engine);
  eng::TweenSystem::Install(engine);
  eng::AnimatorSystem::Install(engine);
  Ground();
  eng::GameObject::Create("BattleTable")->AddComponent<gs::BattleTable>()->mEnemyColor = 10;
  auto* config = eng::GameObject::Create("ConfigManager")->AddComponent<gs::ConfigManager>();
  for (int id : kIds) config->mRobotConfig.push_back({id, 3000, 60, 1});
  gs::content::BuildBattleEffects();
  auto* teams = eng::GameObject::Create("RobotTeamManager")->AddComponent<gs::RobotTeamManager>();

  // The player's side as one team (the boss picks its victims from the teams' unit lists).
  eng::GameObject* team_go = eng::GameObject::Create("players");
  team_go->SetLayer(8);
  auto* players = team_go->AddComponent<gs::RobotTeam>();
  teams->mTeamInBattleList.emplace_back(players);
  eng::GameObject* boss_team_go = eng::GameObject::Create("boss_team");
  boss_team_go->SetLayer(9);
  auto* boss_team = boss_team_go->AddComponent<gs::RobotTeam>();
  teams->mEnemyTeamInBattleList.emplace_back(boss_team);

  std::vector<gs::RobotBase*> units;
  for (int i = 0; i < kUnits; ++i) {
    gs::RobotBase* u = gs::content::BuildUnit(IdOf(i));
    u->gameObject()->SetLayerRecursively(8);
    u->transform()->SetPosition(Slot(i));
    players->mRobotList.emplace_back(u);
    units.push_back(u);
  }
  gs::content::BossFigures figures = *gs::content::FindBoss(kBossId);
  figures.mHP = 1e9f;  // stands for the whole run
  gs::BossBase* boss = gs::content::BuildBoss(figures);
  boss->gameObject()->SetLayerRecursively(9);
  boss->transform()->SetPosition(kBossAt);
  boss_team->mRobotList.emplace_back(boss);

  engine.RunFrames(1);  // start steps
  eng::Transform* boss_tr = boss->transform();
  for (gs::RobotBase* u : units) {
    u->mForceFator = 3.5f;
    u->BattleStart();
    u->mTarget = boss_tr;
    u->mAttackTarget = boss;
    if (auto* archer = dynamic_cast<gs::RobotArcher*>(u)) {
      archer->mEnemyList = {boss};
      archer->FindAttackTarget();
    }
    u->SeperateFromTeam(eng::Vec3(0));
  }
  boss->BattleStart();
  boss->SeperateFromTeam(eng::Vec3(0));

  const auto t0 = Clock::now();
  engine.RunFrames(kFrames);
  const auto t1 = Clock::now();
  int dead = 0;
  double damage = 0;
  for (gs::RobotBase* u : units) {
    dead += u->mIsDead ? 1 : 0;
    damage += u->mHP - u->mCurrentHp;
  }
  return {Seconds(t0, t1), dead, damage};
}

// The same capsules in bare Bullet, pushed toward the other side and nothing else.
Outcome RunBare() {
  bench::BareWorld bare;
  btDiscreteDynamicsWorld& world = bare.world;
  btBoxShape ground_shape(btVector3(100, 0.5f, 100));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);

  struct Body {
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btRigidBody> body;
    float force;
    float drag;
  };
  std::vector<Body> bodies;
  auto add = [&](const eng::Vec3& at, float radius, float height, float mass, float drag, float force) {
    Body b;
    b.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
    btVector3 inertia;
    b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_friction = 0;
    b.body = std::make_unique<btRigidBody>(info);
    // The body's origin on the capsule's centre, as bare Bullet keeps it.
    b.body->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y + height * 0.5f, at.z)));
    b.body->setActivationState(DISABLE_DEACTIVATION);
    b.body->setAngularFactor(btVector3(0, 1, 0));
    b.force = force;
    b.drag = drag;
    world.addRigidBody(b.body.get());
    bodies.push_back(std::move(b));
  };
  for (int i = 0; i < kUnits; ++i) {
    const gs::RobotUnitType kind = gs::content::UnitTypeOfUnitId(IdOf(i));
    const float h = gs::content::UnitHeight(kind, IdOf(i) % 100);
    add(Slot(i), 0.27f * h, h, 1.5f, 1, 3.5f);
  }
  const gs::content::BossFigures& f = *gs::content::FindBoss(kBossId);
  const float mass = f.mForce / (f.mKind->mWalkSpeed * gs::content::kBossDrag);
  add(kBossAt, 0.58f * f.mScale, 1.85f * f.mScale, mass, gs::content::kBossDrag, f.mForce);

  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody* b = bodies[i].body.get();
      const btVector3 p = b->getWorldTransform().getOrigin();
      const btVector3 goal =
          i + 1 == bodies.size() ? btVector3(0, 0, -10) : btVector3(kBossAt.x, 0, kBossAt.z);
      btVector3 d = goal - p;
      d.setY(0);
      if (d.length2() > 1e-6f) b->applyCentralForce(d.normalized() * bodies[i].force);
      // The engine's drag rule: v / (1 + drag * dt).
      b->setLinearVelocity(b->getLinearVelocity() / (1 + bodies[i].drag * kDt));
    }
    world.stepSimulation(kDt, 0, kDt);
  }
  const auto t1 = Clock::now();
  for (auto& b : bodies) world.removeRigidBody(b.body.get());
  world.removeRigidBody(&ground);
  return {Seconds(t0, t1), 0, 0};
}

}  // namespace

int main() {
  eng::Log::SetEnabled(false);
  eng::Haptics::SetEnabled(false);
  eng::Layers::Define(8, "Player");
  eng::Layers::Define(9, "AI");
  eng::Layers::Define(10, "Scenery");
  std::vector<double> ours, bare;
  Outcome last{};
  for (int r = 0; r < kRounds; ++r) {  // interleaved, so drift hits both alike
    bare.push_back(RunBare().seconds);
    last = RunBattle();
    ours.push_back(last.seconds);
  }
  const double o = Median(ours), b = Median(bare);
  std::printf(
      "battle_boss: golem + %d units, %d frames of 1/30 s (%d steps of %.2f s), median of %d rounds\n",
      kUnits, kFrames, kSteps, kDt, kRounds);
  std::printf("  bare Bullet : %8.2f ms total, %6.3f ms/frame\n", b * 1e3, b * 1e3 / kFrames);
  std::printf("  boss battle : %8.2f ms total, %6.3f ms/frame  (units lost %.0f hit points, %d fell)\n",
              o * 1e3, o * 1e3 / kFrames, last.damage, last.dead);
  std::printf("  peak RSS    : %ld KiB\n", bench::PeakRssKiB());
  std::printf("battle_boss: boss battle frame vs bare Bullet %.2f (goal <= 1.5)\n", o / b);
  return 0;
}
