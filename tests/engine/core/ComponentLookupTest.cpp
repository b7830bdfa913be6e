#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace eng;

// Lookups of final classes compare the class AddComponent noted; lookups of other classes keep
// what one dynamic_cast learnt per class. Both must answer exactly as dynamic_cast does.
namespace {
struct Handler {
  virtual ~Handler() = default;
  int handled = 0;
};
struct Weapon : Component {
  int damage = 1;
};
struct Sword final : Weapon {};
struct Bow : Weapon {};
struct Longbow final : Bow {};
// The handler part sits past the component part: the cast moves the pointer.
struct Shield final : Component, Handler {};
struct Banner final : Handler, Component {};
struct Plain final : Component {};

template <class T>
T* Expected(GameObject* go) {
  for (const auto& c : go->components())
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void ExpectSameAsDynamicCast(GameObject* go, const char* what) {
  EXPECT_EQ(go->GetComponent<T>(), Expected<T>(go)) << go->name() << ": " << what;
  std::vector<T*> all;
  for (const auto& c : go->components())
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) all.push_back(t);
  EXPECT_EQ(go->GetComponents<T>(), all) << go->name() << ": " << what;
}
}  // namespace

TEST(ComponentLookup, AnswersAsDynamicCastForFinalBaseAndInterfaceClasses) {
  gs::test::TestWorld world;
  GameObject* a = GameObject::Create("sword and shield");
  a->AddComponent<Sword>();
  a->AddComponent<Shield>();
  GameObject* b = GameObject::Create("banner and bows");
  b->AddComponent<Banner>();
  b->AddComponent<Longbow>();
  b->AddComponent<Bow>();
  GameObject* c = GameObject::Create("plain");
  c->AddComponent<Plain>();
  Destroy(c->AddComponent<Sword>());  // destroyed components are not found
  // Twice over: the second round answers from what the first learnt.
  for (int round = 0; round < 2; ++round)
    for (GameObject* go : {a, b, c}) {
      ExpectSameAsDynamicCast<Transform>(go, "Transform");
      ExpectSameAsDynamicCast<Component>(go, "Component");
      ExpectSameAsDynamicCast<Weapon>(go, "Weapon");
      ExpectSameAsDynamicCast<Sword>(go, "Sword");
      ExpectSameAsDynamicCast<Bow>(go, "Bow");
      ExpectSameAsDynamicCast<Longbow>(go, "Longbow");
      ExpectSameAsDynamicCast<Handler>(go, "Handler");
      ExpectSameAsDynamicCast<Shield>(go, "Shield");
      ExpectSameAsDynamicCast<const Banner>(go, "const Banner");
      ExpectSameAsDynamicCast<Plain>(go, "Plain");
    }
  // The interface part of each handler is the right one: writes reach that component.
  a->GetComponent<Handler>()->handled = 3;
  b->GetComponent<Handler>()->handled = 4;
  EXPECT_EQ(a->GetComponent<Shield>()->handled, 3);
  EXPECT_EQ(b->GetComponent<Banner>()->handled, 4);
  EXPECT_EQ(b->GetComponentsInChildren<Weapon>().size(), 2u);
}
