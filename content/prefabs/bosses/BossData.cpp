/*
 * Turns the formations document into two tables, boss kinds by name and bosses by unit id, and
 * answers lookups from them. Kinds are read first, because a formation's boss takes its class from
 * the kind it names, and also its cool-down, force and size where it gives none of its own. Health
 * and damage have no value at the kind and fall back to the struct defaults. Both lookups read the
 * shared table from Bosses().
 */
#include "content/prefabs/bosses/BossData.h"

#include "content/prefabs/LayoutDecoders.h"
#include "content/prefabs/LayoutJson.h"
#include "content/prefabs/bosses/BossKinds.h"

namespace gs::content {

namespace {
using layout::json;
using layout::Num;
using layout::Str;

// Figures must be positive and finite; anything else keeps the fallback.
float Positive(const json& j, const char* key, float fallback) {
  // NaN fails both comparisons, so it ends at the fallback like zero, negatives and anything from
  // 1e9 up.
  const float v = Num(j, key, fallback);
  return v > 0 && v < 1e9f ? v : fallback;
}

}  // namespace

BossTable BossesFromDocument(const json& doc) {
  BossTable table;
  // The first content error found; start-up stops on it.
  auto fail = [&](const std::string& what) {
    if (table.mError.empty()) table.mError = std::string(layout::kFormationsFile) + ": " + what;
  };
  if (auto it = doc.find("bosses"); it != doc.end() && it->is_object())
    for (const auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      BossKindLayout k;
      k.mName = name;
      k.mClass = Str(v, "class");
      k.mKind = FindBossKind(k.mClass);
      // The skipped kind never enters mKinds, so a formation naming it fails below as well, but by
      // then mError is already taken.
      if (!k.mKind) {
        fail("boss \"" + name + "\": unknown class \"" + k.mClass + "\"");
        continue;
      }
      k.mScale = Positive(v, "scale", k.mScale);
      k.mForce = Positive(v, "force", k.mForce);
      k.mAttackCD = Positive(v, "attackCD", k.mAttackCD);
      table.mKinds[name] = k;
    }
  if (auto it = doc.find("formations"); it != doc.end() && it->is_object())
    for (const auto& [name, v] : it->items()) {
      if (!v.is_object()) continue;
      auto b = v.find("boss");
      if (b == v.end() || !b->is_object()) continue;
      BossFigures f;
      // A missing id reads as 0 and the entry is passed over without an error.
      f.mUnitID = layout::Int(*b, "unitId", 0);
      f.mName = Str(*b, "name");
      if (f.mUnitID <= 0 || f.mName.empty()) continue;
      auto kind = table.mKinds.find(f.mName);
      if (kind == table.mKinds.end()) {
        // A kind with an unknown class was reported first, at the kind.
        fail("boss \"" + f.mName + "\" of formation \"" + name + "\" is no boss kind");
        continue;
      }
      const BossKindLayout& base = kind->second;
      f.mKind = base.mKind;
      f.mHP = Positive(*b, "hp", f.mHP);
      f.mDamage = Positive(*b, "damage", f.mDamage);
      // With a kind cool-down of 2, a formation's 1.5 gives 1.5, while a missing value or 0 gives
      // 2.
      f.mAttackCD = Positive(*b, "attackCD", base.mAttackCD);
      f.mForce = Positive(*b, "force", base.mForce);
      f.mScale = Positive(*b, "scale", base.mScale);
      // The first formation naming an id wins; a second one would be a content error.
      table.mBosses.emplace(f.mUnitID, f);
    }
  return table;
}

BossTable ParseBosses(const std::string& json_text) {
  std::string error;
  const json doc = layout::Parse(json_text, layout::kFormationsFile, error);
  return layout::Decode<BossTable>(doc, error, BossesFromDocument);
}

const BossFigures* FindBoss(int unit_id) {
  const auto& bosses = Bosses().mBosses;
  auto it = bosses.find(unit_id);
  // The pointer leads into the shared table, so callers must not free it.
  return it == bosses.end() ? nullptr : &it->second;
}

BossFigures DefaultFigures(const std::string& boss_name) {
  const BossTable& t = Bosses();
  for (const auto& [id, f] : t.mBosses)
    if (f.mName == boss_name) return f;  // ids ascend: the first chapter's
  // No formation has this boss: mUnitID stays 0, health 10000 and damage 100.
  BossFigures f;
  f.mName = boss_name;
  if (auto it = t.mKinds.find(boss_name); it != t.mKinds.end()) {
    f.mKind = it->second.mKind;
    f.mScale = it->second.mScale;
    f.mForce = it->second.mForce;
    f.mAttackCD = it->second.mAttackCD;
  }
  return f;
}

}  // namespace gs::content
