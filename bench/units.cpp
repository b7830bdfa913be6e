// 500 units brawling (250 a side, every unit kind, ranged units shooting, projectiles, effects,
// figure animation, shadows) for 300 frames, against the same 500 capsule bodies in the same
// engine pushed toward the other side by a bare component and nothing else. A unit that dies in
// the fight takes its body with it, so the bare side removes the same body at the same frame (as
// the round before it saw them fall): both worlds keep the same bodies alive and do the same
// physics; the ratio is what the fight adds on top.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/BenchKit.h"
#include "content/prefabs/units/BattleEffects.h"
#include "content/prefabs/units/UnitBuilder.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/battle/RobotArcher.h"
#include "game/battle/RobotBase.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"

namespace {

constexpr int kPerSide = 250;
constexpr int kFrames = 300;
constexpr int kRounds = 5;

using bench::Clock;
using bench::Median;
using bench::Seconds;

// Front to back: melee rows first, ranged behind, like the formations.
const int kIds[] = {101, 301, 401, 101, 501, 201, 601, 701, 201, 101};

eng::Vec3 Slot(int i, bool player) {
  const int col = i % 25, row = i / 25;
  const float z = 3.0f + 1.2f * static_cast<float>(row);
  return {(static_cast<float>(col) - 12) * 1.2f, 0, player ? -z : z};
}

void Ground() {
  eng::GameObject* ground = eng::GameObject::Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>(eng::Vec3(200, 1, 200));
}

// Unit (both sides, in build order) and the frame it died in.
using Deaths = std::vector<std::pair<int, int>>;

struct Outcome {
  double seconds;
  Deaths deaths;
};

Outcome RunBattle() {
  eng::Engine engine(eng::EngineConfig{});
  eng::PhysicsWorld::Install(engine);
  eng::TweenSystem::Install(engine);
  Ground();
  eng::GameObject::Create("BattleTable")->AddComponent<gs::BattleTable>()->mEnemyColor = 3;
  auto* config = eng::GameObject::Create("ConfigManager")->AddComponent<gs::ConfigManager>();
  for (int id : {101, 201, 301, 401, 501, 601, 701}) config->mRobotConfig.push_back({id, 150, 20, 1});
  gs::content::BuildBattleEffects();

  std::vector<gs::RobotBase*> sides[2];
  eng::Transform* centre[2];
  for (int s = 0; s < 2; ++s) {
    centre[s] = eng::GameObject::Create("centre")->transform();
    centre[s]->SetPosition({0, 0, s == 0 ? -8.0f : 8.0f});
    for (int i = 0; i < kPerSide; ++i) {
      gs::RobotBase* u = gs::content::BuildUnit(kIds[(i / 25) % 10]);
      u->gameObject()->SetLayerRecursively(s == 0 ? 8 : 9);
      u->transform()->SetPosition(Slot(i, s == 0));
      sides[s].push_back(u);
    }
  }
  engine.RunFrames(1);  // start steps
  for (int s = 0; s < 2; ++s)
    for (gs::RobotBase* u : sides[s]) {
      u->mForceFator = 3.5f;
      u->BattleStart();
      u->mTarget = centre[1 - s];
      if (auto* archer = dynamic_cast<gs::RobotArcher*>(u)) {
        archer->mEnemyList.assign(sides[1 - s].begin(), sides[1 - s].end());
        archer->FindAttackTarget();
      }
      u->SeperateFromTeam(eng::Vec3(0));
    }
  // A dead unit's object is destroyed: only a Ref may look at it afterwards.
  std::vector<eng::Ref<gs::RobotBase>> units;
  for (auto& side : sides)
    for (gs::RobotBase* u : side) units.emplace_back(u);
  std::vector<bool> seen(units.size(), false);
  Deaths deaths;
  const auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    engine.RunFrames(1);
    for (size_t k = 0; k < units.size(); ++k) {
      const gs::RobotBase* u = units[k].Get();
      if (!seen[k] && (!u || u->mIsDead)) {
        seen[k] = true;
        deaths.emplace_back(static_cast<int>(k), f);
      }
    }
  }
  const auto t1 = Clock::now();
  return {Seconds(t0, t1), std::move(deaths)};
}

// The same bodies, pushed toward the other side by this and nothing else.
struct Pusher : eng::Component {
  eng::Rigidbody* mBody = nullptr;
  eng::Vec3 mGoal{0};
  void Update() override {
    eng::Vec3 d = mGoal - mBody->position();
    if (glm::length(d) > 1e-4f) mBody->AddForce(glm::normalize(d) * 3.5f);
  }
};

Outcome RunBare(const Deaths& deaths) {
  eng::Engine engine(eng::EngineConfig{});
  eng::PhysicsWorld::Install(engine);
  Ground();
  std::vector<eng::GameObject*> bodies;
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < kPerSide; ++i) {
      const gs::RobotUnitType kind = gs::content::UnitTypeOfUnitId(kIds[(i / 25) % 10]);
      const float h = gs::content::UnitHeight(kind, 1);
      eng::GameObject* go = eng::GameObject::Create("body");
      go->SetLayer(s == 0 ? 8 : 9);
      go->transform()->SetPosition(Slot(i, s == 0));
      auto* rb = go->AddComponent<eng::Rigidbody>();
      rb->SetDrag(1);
      rb->SetAngularDrag(2);
      rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
      auto* col = go->AddComponent<eng::CapsuleCollider>(0.27f * h, h);
      col->SetCenter({0, h * 0.5f, 0});
      col->SetFriction(0);
      auto* p = go->AddComponent<Pusher>();
      p->mBody = rb;
      p->mGoal = {0, 0, s == 0 ? 8.0f : -8.0f};
      bodies.push_back(go);
    }
  engine.RunFrames(1);
  size_t next = 0;  // deaths come in frame order
  const auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    engine.RunFrames(1);
    for (; next < deaths.size() && deaths[next].second <= f; ++next)
      eng::Destroy(bodies[static_cast<size_t>(deaths[next].first)]);
  }
  const auto t1 = Clock::now();
  return {Seconds(t0, t1), deaths};
}

}  // namespace

int main() {
  eng::Log::SetEnabled(false);
  eng::Haptics::SetEnabled(false);
  eng::Layers::Define(8, "Player");
  eng::Layers::Define(9, "AI");
  std::vector<double> ours, bare;
  Deaths deaths = RunBattle().deaths;  // untimed: which bodies the first bare round removes
  for (int r = 0; r < kRounds; ++r) {  // interleaved, so drift hits both alike
    bare.push_back(RunBare(deaths).seconds);
    Outcome o = RunBattle();
    ours.push_back(o.seconds);
    deaths = std::move(o.deaths);
  }
  const int dead = static_cast<int>(deaths.size());
  const double o = Median(ours), b = Median(bare);
  std::printf("units: %d units, %d frames of 1/30 s, median of %d rounds\n", 2 * kPerSide, kFrames, kRounds);
  std::printf("  bare bodies : %8.2f ms total, %6.3f ms/frame\n", b * 1e3, b * 1e3 / kFrames);
  std::printf(
      "  battle      : %8.2f ms total, %6.3f ms/frame  (%d units fell, their bodies removed on both sides)\n",
      o * 1e3, o * 1e3 / kFrames, dead);
  std::printf("  peak RSS    : %ld KiB\n", bench::PeakRssKiB());
  std::printf("units: battle frame vs bare bodies %.2f (goal <= 2.5)\n", o / b);
  return 0;
}
