#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
std::vector<std::string> gLog;

struct Recorder : Component {
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  std::string tag;
  void Awake() override { gLog.push_back(tag + ":Awake"); }
  void OnEnable() override { gLog.push_back(tag + ":OnEnable"); }
  void Start() override { gLog.push_back(tag + ":Start"); }
  void FixedUpdate() override { gLog.push_back(tag + ":FixedUpdate"); }
  void Update() override { gLog.push_back(tag + ":Update"); }
  void LateUpdate() override { gLog.push_back(tag + ":LateUpdate"); }
  void OnDisable() override { gLog.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { gLog.push_back(tag + ":OnDestroy"); }
};

struct Fixture : ::testing::Test {
  gs::test::TestWorld world;
  Fixture() { gLog.clear(); }
};
using Lifecycle = Fixture;
using Scenes = Fixture;
}  // namespace

TEST_F(Lifecycle, FirstFrameRunsAwakeEnableStartThenFixedUpdateLate) {
  GameObject::Create("a")->AddComponent<Recorder>();
  world.Frames(1);  // 1/30 s holds one 0.02 s fixed step
  std::vector<std::string> want{"r:Awake",       "r:OnEnable", "r:Start",
                                "r:FixedUpdate", "r:Update",   "r:LateUpdate"};
  EXPECT_EQ(gLog, want);
}

TEST_F(Lifecycle, InactiveObjectsDeferAwakeAndGetNoUpdates) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  world.Frames(2);
  EXPECT_TRUE(gLog.empty());
  go->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  gLog.clear();
  go->SetActive(false);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  auto* r = child->AddComponent<Recorder>();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(r->isActiveAndEnabled());
  parent->SetActive(true);
  EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(Lifecycle, DestroyStopsAtOnceNullsRefsAndFreesAtEndOfFrame) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  auto* rec = child->AddComponent<Recorder>();
  Ref<Recorder> ref(rec);
  Ref<GameObject> goRef(parent);
  world.Frames(1);
  gLog.clear();
  Destroy(parent);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(child->IsDestroyed());
  world.Frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
  // A new object may reuse the slot; the old ref must still read null.
  GameObject* again = GameObject::Create("again");
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(Ref<GameObject>(again));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("a");
  auto* rec = go->AddComponent<Recorder>();
  world.Frames(1);
  Destroy(rec);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  world.Frames(1);
  EXPECT_FALSE(go->IsDestroyed());
  EXPECT_EQ(go->components().size(), 1u);  // only the transform
}

TEST_F(Lifecycle, BuildsWireFieldsBeforeAwake) {
  struct Wired : Component {
    int value = 0;
    int seen = -1;
    void Awake() override { seen = value; }
  };
  Resources::Register("Test/Wired", [] {
    GameObject* go = GameObject::Create("w");
    go->AddComponent<Wired>()->value = 7;
    return go;
  });
  GameObject* go = Resources::Instantiate("Test/Wired");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Wired>()->seen, 7);
  EXPECT_EQ(Resources::Instantiate("Test/Missing"), nullptr);
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("spawned")->AddComponent<Recorder>("s");
    }
  };
  GameObject::Create("sp")->AddComponent<Spawner>();
  world.Frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
  world.Frames(1);
  EXPECT_EQ(gLog[2], "s:Start");
}

TEST_F(Lifecycle, TransformWorldPoseAndReparenting) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform()->SetPosition({10, 0, 0});
  a->transform()->SetEulerAngles({0, 90, 0});
  b->transform()->SetPosition({10, 0, 5});
  b->transform()->SetParent(a->transform(), true);
  EXPECT_NEAR(b->transform()->position().z, 5, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition().x, -5, 1e-4);  // +Z world is -X local after 90° yaw
  EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  b->transform()->SetParent(nullptr);
  EXPECT_NEAR(b->transform()->position().z, 5, 1e-4);
}

TEST_F(Scenes, SingleLoadReplacesAdditiveAddsAndUnloadOfMissingSceneThrows) {
  SceneManager::RegisterScene("Scenes/One",
                              [](Scene&) { GameObject::Create("one")->AddComponent<Recorder>("one"); });
  SceneManager::RegisterScene("Scenes/Two", [](Scene&) { GameObject::Create("two"); });
  SceneManager::LoadScene("Scenes/One");
  auto op = SceneManager::LoadSceneAsync("Scenes/Two", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Two"), nullptr);
  world.Frames(1);
  ASSERT_TRUE(op->isDone());
  ASSERT_NE(SceneManager::GetSceneByName("Two"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
  EXPECT_NE(GameObject::Find("one"), nullptr);

  auto unload = SceneManager::UnloadSceneAsync("One");
  world.Frames(1);
  EXPECT_TRUE(unload->isDone());
  std::erase_if(gLog, [](const std::string& l) { return l.find("Update") != std::string::npos; });
  gLog.erase(gLog.begin(), gLog.end() - 2);
  EXPECT_EQ(GameObject::Find("one"), nullptr);
  EXPECT_EQ(gLog, (std::vector<std::string>{"one:OnDisable", "one:OnDestroy"}));
  EXPECT_THROW(SceneManager::UnloadSceneAsync("One"), SceneError);

  SceneManager::LoadSceneAsync("One", LoadSceneMode::Single);
  world.Frames(1);
  EXPECT_EQ(SceneManager::GetSceneByName("Two"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesSingleLoads) {
  SceneManager::RegisterScene("Scenes/A", [](Scene&) {
    GameObject* keep = GameObject::Create("keep");
    GameObject::Create("child", keep->transform());
    DontDestroyOnLoad(keep);
    GameObject::Create("temp");
  });
  SceneManager::RegisterScene("Scenes/B", [](Scene&) {});
  SceneManager::LoadScene("Scenes/A");
  SceneManager::LoadScene("Scenes/B");
  ASSERT_NE(GameObject::Find("keep"), nullptr);
  EXPECT_NE(GameObject::Find("child"), nullptr);
  EXPECT_EQ(GameObject::Find("temp"), nullptr);
}

TEST_F(Lifecycle, ComponentMadeAndFreedBeforeItsStartIsSkipped) {
  world.Frames(1);
  GameObject* go = GameObject::Create("brief");
  go->AddComponent<Recorder>("brief");  // queued for Start next frame
  Destroy(go);
  world.engine().FlushDestroyed();  // freed before its Start would run
  world.Frames(1);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "brief:Start"), 0);
}
