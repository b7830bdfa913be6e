#pragma once
// Headless engine with the physics world installed, plus small scene makers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

inline constexpr float kDt = 0.02f;
inline constexpr float kG = 9.81f;

struct PhysicsTest : ::testing::Test {
  TestWorld world;
  eng::PhysicsWorld* physics = eng::PhysicsWorld::Install(world.engine());

  // Exact fixed steps, without the frame's variable step count.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics->FixedStep(kDt);
  }

  static eng::GameObject* StaticBox(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size,
                                    int layer = 0) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->AddComponent<eng::BoxCollider>(size);
    return go;
  }

  static eng::Rigidbody* Ball(const std::string& name, const eng::Vec3& pos, float radius = 0.5f,
                              int layer = 0) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->AddComponent<eng::SphereCollider>(radius);
    return go->AddComponent<eng::Rigidbody>();
  }

  static eng::GameObject* Ground() { return StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20}); }
};

// Records every contact callback as "<own object>:<event>:<other>", where other is the object a
// collision reports (the other body's object) or, for triggers, the other collider's object.
struct ContactLog : eng::Component {
  explicit ContactLog(std::vector<std::string>& log) : mLog(&log) {}
  bool WantsUpdates() const override { return false; }
  void OnCollisionEnter(const eng::Collision& c) override { Add("enter", c.gameObject); }
  void OnCollisionExit(const eng::Collision& c) override { Add("exit", c.gameObject); }
  void OnTriggerEnter(eng::Collider* other) override { Add("trigger-enter", other->gameObject()); }
  void OnTriggerExit(eng::Collider* other) override { Add("trigger-exit", other->gameObject()); }
  void Add(const char* what, const eng::GameObject* other) {
    mLog->push_back(gameObject()->name() + ":" + what + ":" + other->name());
  }
  std::vector<std::string>* mLog;
};

}  // namespace gs::test
