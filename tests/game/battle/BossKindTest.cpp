// The boss kinds: every boss the shipped formations field is built as its own kind, with the
// figures unit.csv lists for it, and a layout naming a kind the game does not have is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/prefabs/bosses/BossKinds.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/TableText.h"
#include "tests/game/battle/BossTestSupport.h"

namespace gs::test {
namespace {

// The columns of a boss row that the test compares; rate is in attacks per second.
struct UnitRow {
  std::string name;
  float hp, damage, rate;
};

// unit.csv's boss rows by unit id.
std::map<int, UnitRow> BossRows() {
  std::map<int, UnitRow> rows;
  // An unreadable file becomes empty text and so an empty map, which the test rejects before
  // comparing anything.
  const std::string text =
      eng::ReadFile(eng::StoragePaths::ContentDir() / "tables" / "unit.csv").value_or("");
  const std::vector<std::string> lines = getAllLine(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TableLine line("unit.csv", static_cast<int>(i), lines[i]);
    // The length is checked first, so short lines are dropped before their second column is read.
    // Should an id occur twice, the later row wins.
    if (line.size() < 6 || line.Text(1) != "boss") continue;
    rows[line.Int(0, "id")] = {line.Text(2), line.Float(3, "hp"), line.Float(4, "damage"),
                               line.Float(5, "rate")};
  }
  return rows;
}

using BossKinds = BossBattleTest;

// Compares in both directions: each formation boss needs a matching unit row, and each boss row
// needs a formation. In between, each boss is really built, so the checks cover the finished
// object as well as the parsed figures.
TEST_F(BossKinds, EveryBossOfTheFormationsIsItsKindWithTheFiguresOfItsUnitRow) {
  const content::BossTable& table = content::Bosses();
  ASSERT_TRUE(table.mError.empty()) << table.mError;
  const std::map<int, UnitRow> rows = BossRows();
  ASSERT_FALSE(rows.empty());
  std::set<int> fielded;
  for (const auto& [id, f] : table.mBosses) {
    SCOPED_TRACE("boss " + std::to_string(id) + " " + f.mName);
    fielded.insert(id);
    const auto row = rows.find(id);
    ASSERT_NE(row, rows.end()) << "no boss row in unit.csv";
    EXPECT_EQ(row->second.name, f.mName);
    EXPECT_EQ(row->second.hp, f.mHP);
    EXPECT_EQ(row->second.damage, f.mDamage);
    // The table lists attacks per second while the figures hold seconds between attacks: a
    // cooldown of 2.5 s has to be listed as 0.4. The tolerance leaves room for rounding in the
    // table.
    EXPECT_NEAR(row->second.rate, 1 / f.mAttackCD, 0.001f);

    // Built as the class its kind names, wearing that kind's motion and walking at its pace.
    const content::BossKind* kind = content::FindBossKind(table.mKinds.at(f.mName).mClass);
    ASSERT_NE(kind, nullptr);
    // Compares addresses, so the figures must point at the very entry FindBossKind returns, not at
    // an equal copy.
    EXPECT_EQ(f.mKind, kind);
    BossBase* boss = content::BuildBossUnit(id);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->mUnitID, id);
    EXPECT_EQ(boss->mAnimator->controller(), content::BossMotionFor(kind->mLook).mController.get());
    // Under linear drag a steady push settles at force / (mass * drag), so this mass makes the
    // walk speed come out. With force 3000, speed 2 and drag 5 the mass is 300, and 3000 / (300 *
    // 5) gives 2 again.
    EXPECT_NEAR(boss->mRigidbody->mass(), f.mForce / (kind->mWalkSpeed * content::kBossDrag), 1e-3f);
    eng::Destroy(boss->gameObject());
  }
  for (const auto& [id, row] : rows)
    EXPECT_TRUE(fielded.count(id)) << "unit.csv boss " << id << " is in no formation";
  // Every kind the game has is fielded, and each kind's class builds its own figure.
  std::set<std::string> classes;
  for (const auto& [name, k] : table.mKinds) classes.insert(k.mClass);
  for (const content::BossKind& k : content::AllBossKinds())
    EXPECT_TRUE(classes.count(std::string(k.mClass))) << k.mClass;
  // A set drops duplicates, so equal sizes mean that no two kinds share a look.
  std::set<content::BossLook> looks;
  for (const content::BossKind& k : content::AllBossKinds()) looks.insert(k.mLook);
  EXPECT_EQ(looks.size(), content::AllBossKinds().size());
}

// Parses small layouts from memory and compares the whole message, so a change to its wording has
// to be made here too.
TEST(BossKindLayout, AClassOrBossNameTheGameDoesNotHaveIsAContentErrorNamingTheBoss) {
  // Builds a layout that defines one boss, Metalon, and one formation. The raw strings supply the
  // quotes round both arguments.
  const auto text = [](const char* kind_class, const char* boss_name) {
    return std::string(R"({"bosses": {"Metalon": {"class": ")") + kind_class +
           R"(", "scale": 2.2}}, "formations": {"C1_Boss": {"boss": {"name": ")" + boss_name +
           R"(", "unitId": 811, "hp": 7100}}}})";
  };
  struct Case {
    const char* kind_class;
    const char* boss_name;
    const char* error;  // "" when the file is good
  };
  // Golem is refused although the game has such a boss, because a formation may only name bosses
  // defined in the same layout.
  const Case cases[] = {
      {"BossMetalon", "Metalon", ""},
      {"BossMetalonn", "Metalon", R"(layouts/formations.json: boss "Metalon": unknown class "BossMetalonn")"},
      {"", "Metalon", R"(layouts/formations.json: boss "Metalon": unknown class "")"},
      {"BossMetalon", "Golem",
       R"(layouts/formations.json: boss "Golem" of formation "C1_Boss" is no boss kind)"},
  };
  for (const Case& c : cases) {
    const content::BossTable t = content::ParseBosses(text(c.kind_class, c.boss_name));
    EXPECT_EQ(t.mError, c.error) << c.kind_class << " / " << c.boss_name;
    // True when the expected message is not empty, that is, for the layouts that must be refused.
    if (*c.error) {
      EXPECT_EQ(t.mBosses.count(811), 0u) << "a boss of no kind is never built as another";
    } else {
      // An ASSERT, because at() on the next line would throw if the boss were absent.
      ASSERT_EQ(t.mBosses.count(811), 1u);
      EXPECT_EQ(t.mBosses.at(811).mKind, content::FindBossKind("BossMetalon"));
    }
  }
}

}  // namespace
}  // namespace gs::test
