/*
 * Runs a small test world frame by frame and checks when components, transforms and scenes react
 * to being created, switched, moved, loaded and destroyed. Most tests let components append short
 * entries to one shared log and compare it with the exact sequence expected, so a missing, extra
 * or misplaced call fails alike. The fixture empties that log before each test, and tests often
 * clear it again after setup so that only the calls under test remain. Calls that must act at once
 * are checked before the next frame is run, deferred ones after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
// Lives outside the components, so what a component wrote in OnDestroy can still be read after it
// has been freed.
std::vector<std::string> gLog;

// Writes one "tag:Callback" entry for each lifecycle call it receives. Distinct tags keep several
// recorders apart in the same log.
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
  // The previous fixture is gone by now, so anything its components logged during teardown is
  // dropped as well.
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
  // No frame runs between this call and the check, so the deferred Awake and OnEnable must happen
  // inside SetActive. Start is absent because it waits for a frame.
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
  // The child's own flag stays on while its effective state follows the parent. That is why
  // switching the parent back on is enough to restore the child.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(r->isActiveAndEnabled());
  parent->SetActive(true);
  EXPECT_TRUE(r->isActiveAndEnabled());
}

// Destruction has two stages: references read null and the objects count as destroyed at once,
// while the memory stays until the end of the frame. The exact log after that frame also proves
// that no update reached the component in between.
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
  // Destroying the parent marks the whole subtree. The raw child pointer may still be read here
  // only because no frame has ended since.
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
  // The lookup hides the component at once, although it leaves the component list only when the
  // next frame has ended.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  world.Frames(1);
  EXPECT_FALSE(go->IsDestroyed());
  EXPECT_EQ(go->components().size(), 1u);  // only the transform
}

// Instantiate holds Awake back until the builder has returned, so fields set after AddComponent
// are visible in it. Here seen becomes 7; it would be 0 if Awake ran inside AddComponent, and -1
// if it never ran.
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
      // Spawns just once; otherwise the second frame would add another Awake and OnEnable to the
      // log.
      if (done) return;
      done = true;
      GameObject::Create("spawned")->AddComponent<Recorder>("s");
    }
  };
  GameObject::Create("sp")->AddComponent<Spawner>();
  world.Frames(1);
  // Awake and OnEnable run while the spawner's Update is still going on, but Start and the updates
  // are left for the next frame. The next entry, at index 2, must therefore be Start.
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
  // The true argument keeps the world pose. The offset from a is (0, 0, 5) in world space, which
  // becomes (-5, 0, 0) in a's turned axes.
  b->transform()->SetParent(a->transform(), true);
  EXPECT_NEAR(b->transform()->position().z, 5, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition().x, -5, 1e-4);  // +Z world is -X local after 90° yaw
  EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  // Leaving the parent keeps the world pose by default. If the local position were kept instead,
  // world z would drop from 5 to 0.
  b->transform()->SetParent(nullptr);
  EXPECT_NEAR(b->transform()->position().z, 5, 1e-4);
}

// The reference: the chain's local matrices multiplied out from the root.
Mat4 ChainMatrix(const Transform* t) {
  // Read from right to left: a point is scaled first, then rotated, then moved.
  const Mat4 local = glm::translate(Mat4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                     glm::scale(Mat4(1), t->localScale());
  // The parent's matrix goes on the left, and the recursion ends at the transform that has no
  // parent.
  return t->parent() ? ChainMatrix(t->parent()) * local : local;
}

// Compares the cached world matrices with a product computed afresh after each kind of change. The
// cases build on each other: each starts from the hierarchy and poses that the one before it left
// behind.
TEST_F(Lifecycle, WorldMatricesFollowEveryChangeAboveThemAfterTheyWereRead) {
  Transform* t[4];
  for (int i = 0; i < 4; ++i) {
    t[i] = GameObject::Create("t" + std::to_string(i), i ? t[i - 1] : nullptr)->transform();
    // Every link gets a different offset, angle and scale, so a skipped or stale link shows in the
    // product. For i = 2 the position is (3, 1, -2) and the scale (2, 1, 1.5).
    t[i]->SetLocalPosition({1.0f + i, 0.5f * i, -i});
    t[i]->SetLocalEulerAngles({10.0f * i, 30, 5});
    t[i]->SetLocalScale({1 + 0.5f * i, 1, 2 - 0.25f * i});
  }
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"root moved",
       [&] {
         t[0]->SetPosition({-3, 2, 7});
       }},
      {"middle turned",
       [&] {
         t[1]->SetLocalEulerAngles({0, -70, 20});
       }},
      {"middle scaled",
       [&] {
         t[2]->SetLocalScale({0.5f, 3, 1});
       }},
      {"leaf set in world space",
       [&] {
         t[3]->SetPosition({4, 4, 4});
       }},
      {"middle re-parented to the root", [&] { t[2]->SetParent(t[0], false); }},
      {"root turned after a middle read",
       [&] {
         (void)t[1]->localToWorldMatrix();
         // The read just before makes t[1] up to date while the root is about to turn, so this
         // change has to make it stale again.
         t[0]->SetRotation(QuatFromEuler({0, 45, 0}));
       }},
      {"leaf taken out keeping its pose", [&] { t[3]->SetParent(nullptr, true); }},
  };
  for (const Case& c : cases) {
    // A cache that was never filled could not be stale, so each case starts with all four matrices
    // already read.
    for (Transform* x : t) (void)x->localToWorldMatrix();  // every cache filled
    c.change();
    // Goes from the leaf to the root, so the leaf is asked while nothing above it has been read
    // since the change. Reading the root first could refresh the chain and hide a stale ancestor.
    for (int i = 3; i >= 0; --i) {
      const Mat4 got = t[i]->localToWorldMatrix(), want = ChainMatrix(t[i]);
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
          EXPECT_NEAR(got[col][row], want[col][row], 1e-4) << c.what << ", t" << i;
      const Vec3 p(1, -2, 0.5f);
      // There and back must give the same point, which shows that the inverse follows the change
      // too. No scale used here is zero, so the inverse exists.
      EXPECT_NEAR(glm::length(t[i]->InverseTransformPoint(t[i]->TransformPoint(p)) - p), 0, 1e-4) << c.what;
    }
  }
}

TEST_F(Scenes, SingleLoadReplacesAdditiveAddsAndUnloadOfMissingSceneThrows) {
  SceneManager::RegisterScene("Scenes/One",
                              [](Scene&) { GameObject::Create("one")->AddComponent<Recorder>("one"); });
  SceneManager::RegisterScene("Scenes/Two", [](Scene&) { GameObject::Create("two"); });
  SceneManager::LoadScene("Scenes/One");
  // An asynchronous load only queues the work: until a frame has run, the operation is not done
  // and the scene cannot be found.
  auto op = SceneManager::LoadSceneAsync("Scenes/Two", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Two"), nullptr);
  world.Frames(1);
  ASSERT_TRUE(op->isDone());
  ASSERT_NE(SceneManager::GetSceneByName("Two"), nullptr);
  // An additive load leaves the active scene as it was. Scenes are registered by path but carry
  // the last part of it as their name.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
  EXPECT_NE(GameObject::Find("one"), nullptr);

  auto unload = SceneManager::UnloadSceneAsync("One");
  world.Frames(1);
  EXPECT_TRUE(unload->isDone());
  // The frames run so far put update entries in the log. The word also matches FixedUpdate and
  // LateUpdate, so all three kinds go, and the next line keeps just the last two entries.
  std::erase_if(gLog, [](const std::string& l) { return l.find("Update") != std::string::npos; });
  gLog.erase(gLog.begin(), gLog.end() - 2);
  EXPECT_EQ(GameObject::Find("one"), nullptr);
  EXPECT_EQ(gLog, (std::vector<std::string>{"one:OnDisable", "one:OnDestroy"}));
  EXPECT_THROW(SceneManager::UnloadSceneAsync("One"), SceneError);

  // The short name works for loading as well, and a single load removes the additive scene along
  // with the rest.
  SceneManager::LoadSceneAsync("One", LoadSceneMode::Single);
  world.Frames(1);
  EXPECT_EQ(SceneManager::GetSceneByName("Two"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesSingleLoads) {
  SceneManager::RegisterScene("Scenes/A", [](Scene&) {
    GameObject* keep = GameObject::Create("keep");
    GameObject::Create("child", keep->transform());
    // The mark is set on the root object alone, and its child survives with it; temp, without the
    // mark, goes when scene B replaces scene A.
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
  // Frees the component while it is still waiting for its Start, so the next frame must drop the
  // entry without touching freed memory.
  world.engine().FlushDestroyed();  // freed before its Start would run
  world.Frames(1);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "brief:Start"), 0);
}

// Work put off to the frame's end (the game's saves) runs once, after everything else the frame
// does, in the order asked; outside a frame it runs at once; one that throws does not stop the rest.
TEST_F(Lifecycle, FrameEndWorkRunsAfterTheWholeFrame) {
  struct Asker : Component {
    GameObject* doomed = nullptr;
    void Update() override {
      gLog.push_back("ask");
      Engine::AtFrameEnd([] { gLog.push_back("end:1"); });
      // Sits between two working entries on purpose: end:2 in the log proves that the queue went
      // on after the throw.
      Engine::AtFrameEnd([] { throw std::runtime_error("broken"); });
      Engine::AtFrameEnd([] {
        gLog.push_back("end:2");
        Engine::AtFrameEnd([] { gLog.push_back("end:3"); });  // asked late: still this frame
      });
      // Destroyed after the frame-end work was asked for, yet its OnDisable and OnDestroy must
      // come first in the log: that work waits for the destruction too.
      if (doomed) Destroy(doomed);
      // The object is freed at the end of this frame, so the pointer must not be used in a later
      // Update.
      doomed = nullptr;
    }
  };
  Asker* asker = GameObject::Create("asker")->AddComponent<Asker>();
  asker->doomed = GameObject::Create("doomed", nullptr);
  asker->doomed->AddComponent<Recorder>("d");
  world.Frames(1);
  // There is no d:Update or d:LateUpdate, because the asker destroys d before its turn in the same
  // frame.
  const std::vector<std::string> want{"d:Awake",     "d:OnEnable",  "d:Start", "d:FixedUpdate", "ask",
                                      "d:OnDisable", "d:OnDestroy", "end:1",   "end:2",         "end:3"};
  EXPECT_EQ(gLog, want);
  gLog.clear();
  Engine::AtFrameEnd([] { gLog.push_back("now"); });
  EXPECT_EQ(gLog, std::vector<std::string>{"now"});
}

namespace {
// Logs the bare tag, so the entries of one frame joined together spell the order of the walk, such
// as "abcd".
struct UpdateTag : Component {
  explicit UpdateTag(std::string t) : tag(std::move(t)) {}
  std::string tag;
  void Update() override { gLog.push_back(tag); }
};
}  // namespace

// Units switched off drop out of the frame walk; when they come back, they take their old place.
TEST_F(Lifecycle, SwitchedOffComponentsComeBackInTheirOldPlaceInTheWalk) {
  // One way of switching a component off and on: by itself, through its object, or through the
  // object's parent. All three must give the same walk.
  struct Way {
    const char* name;
    std::function<void(GameObject*, UpdateTag*, bool)> set;
  };
  const Way ways[] = {
      {"component", [](GameObject*, UpdateTag* t, bool on) { t->SetEnabled(on); }},
      {"object", [](GameObject* go, UpdateTag*, bool on) { go->SetActive(on); }},
      {"parent",
       [](GameObject* go, UpdateTag*, bool on) { go->transform()->parent()->gameObject()->SetActive(on); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<GameObject*> holders, objects;
    std::vector<UpdateTag*> tags;
    for (const char* name : {"a", "b", "c", "d"}) {
      // Each object gets a parent of its own, so switching the parent affects one tag and not all
      // four.
      GameObject* holder = holders.emplace_back(GameObject::Create(std::string(name) + "-holder"));
      GameObject* go = GameObject::Create(name, holder->transform());
      objects.push_back(go);
      tags.push_back(go->AddComponent<UpdateTag>(name));
    }
    auto frame = [&] {
      gLog.clear();
      world.Frames(1);
      std::string s;
      for (const auto& t : gLog) s += t;
      return s;
    };
    EXPECT_EQ(frame(), "abcd");
    way.set(objects[1], tags[1], false);
    EXPECT_EQ(frame(), "acd");
    way.set(objects[2], tags[2], false);
    EXPECT_EQ(frame(), "ad");
    EXPECT_EQ(frame(), "ad");
    // They come back in the reverse of their old order, c before b. A walk that put returning
    // components at the end would give "adc" and then "adcb".
    way.set(objects[2], tags[2], true);
    EXPECT_EQ(frame(), "acd");
    way.set(objects[1], tags[1], true);
    EXPECT_EQ(frame(), "abcd");
    // Off and on again between two frames.
    way.set(objects[0], tags[0], false);
    way.set(objects[0], tags[0], true);
    // A quick off and on must neither lose the component nor enter it twice.
    EXPECT_EQ(frame(), "abcd");
    // The world is shared by the three ways, so the objects must go before the next one expects
    // exactly "abcd".
    for (GameObject* holder : holders) Destroy(holder);
    EXPECT_EQ(frame(), "");
  }
}
