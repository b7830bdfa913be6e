#pragma once
// A headless battle floor for unit tests: physics, tweens, the two side layers, a ground, the
// level table and a config manager whose unit rows the test sets, and the effects object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs/units/BattleEffects.h"
#include "content/prefabs/units/UnitBuilder.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/RobotBase.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameEvents.h"
#include "game/presentation/EffectManager.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 9;

struct UnitBattleTest : ::testing::Test {
  TestWorld world;
  eng::PhysicsWorld* physics = eng::PhysicsWorld::Install(world.engine());
  BattleTable* table = nullptr;
  ConfigManager* config = nullptr;
  EffectManager* fx = nullptr;
  // The game's events (effects, shots) under a recorder that keeps every call.
  GameBattleEvents gameEvents;
  UseBattleEvents useGameEvents{&gameEvents};
  RecordingBattleEvents events;

  UnitBattleTest() {
    eng::TweenSystem::Install(world.engine());
    eng::Layers::Define(kPlayerLayer, "Player");
    eng::Layers::Define(kEnemyLayer, "AI");
    eng::GameObject* ground = eng::GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>(eng::Vec3(60, 1, 60));
    table = eng::GameObject::Create("BattleTable")->AddComponent<BattleTable>();
    table->mEnemyColor = 0;
    config = eng::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    fx = content::BuildBattleEffects()->GetComponent<EffectManager>();
  }
  ~UnitBattleTest() override { eng::Layers::ResetToDefaults(); }

  void Row(int id, float hp, float damage, float rate) {
    config->mRobotConfig.push_back({id, hp, damage, rate});
  }

  // A unit standing free on the ground (as after its team separated), started and in battle.
  template <class T = RobotBase>
  T* Spawn(int unit_id, int layer, const eng::Vec3& at, RobotUnitType kind) {
    RobotBase* u = content::BuildUnit(unit_id, kind);
    u->gameObject()->SetLayerRecursively(layer);
    u->transform()->SetPosition(at);
    world.Frames(1);  // start step: side and colours
    u->BattleStart();
    return static_cast<T*>(u);
  }
  template <class T = RobotBase>
  T* Spawn(int unit_id, int layer, const eng::Vec3& at) {
    return Spawn<T>(unit_id, layer, at, content::UnitTypeOfUnitId(unit_id));
  }
  static void Free(RobotBase* u, const eng::Vec3& velocity = eng::Vec3(0)) { u->SeperateFromTeam(velocity); }
};

}  // namespace gs::test
