/*
 * Drives one event bus through double registration, dispatch and removal, with a single handler
 * that records the values it receives, and checks which names leave an item behind.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "tests/support/TestWorld.h"

using namespace gs;

TEST(EventManager, RegisterTwiceUnregisterAndUnknownNames) {
  gs::test::TestWorld world;
  auto* bus = eng::GameObject::Create("bus")->AddComponent<EventManager>();
  std::vector<std::string> seen;
  auto h = EventHandler::Make([&](const std::string& v) { seen.push_back(v); });

  bus->RegistEventItem("coin", h);
  bus->RegistEventItem("coin", h);
  bus->EventHappen("coin", "5");
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "5"}));  // twice registered, twice called

  bus->UnRegistEventItem("never", h);  // nothing registered under it: nothing happens
  bus->EventHappen("never", "x");
  bus->RegistEventItem("", h);  // empty names are ignored
  // Only "coin" may count here: neither removing nor firing "never" adds an item, and the empty
  // name adds none either.
  EXPECT_EQ(bus->mEventItemList.size(), 1u);

  seen.clear();
  bus->UnRegistEventItem("coin", h);
  bus->UnRegistEventItem("coin", h);
  bus->EventHappen("coin", "6");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus->mEventItemList.size(), 1u);  // the item stays without handlers
}
