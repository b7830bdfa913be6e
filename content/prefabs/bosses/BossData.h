#pragma once
// The boss figures of content/layouts/formations.json: the eight boss kinds ("bosses": class,
// size, force, attack cool-down) and every boss of a boss formation or developer layout (its unit
// id 8xx with the health, damage per hit, cool-down, force and size it fights with). Enemy bosses
// take these values as their template figures; no table or chapter factor changes them.
//
// A kind whose class the game does not know (BossKinds.h), or a formation's boss that names no
// kind, is a content error in mError naming the file and the boss; such a boss is not listed.
#include <map>
#include <string>

namespace gs::content {

struct BossKind;

struct BossKindLayout {
  std::string mName;                // "Metalon", "ToonLizard", …
  std::string mClass;               // "BossMetalon", …
  const BossKind* mKind = nullptr;  // what mClass names
  float mScale = 2;                 // figure size, about 1.5 m per unit of scale
  float mForce = 900;
  float mAttackCD = 2;
};

struct BossFigures {
  int mUnitID = 0;
  std::string mName;  // boss kind
  const BossKind* mKind = nullptr;
  float mHP = 10000;
  float mDamage = 100;
  float mAttackCD = 2;
  float mForce = 900;
  float mScale = 2;
};

struct BossTable {
  std::map<std::string, BossKindLayout> mKinds;
  std::map<int, BossFigures> mBosses;  // by unit id
  std::string mError;                  // empty when the file read fine
};

// Parsed once from the content folder; a missing or damaged file gives empty tables and mError.
const BossTable& Bosses();
BossTable ParseBosses(const std::string& json_text);

// The figures of a boss unit id; null when no formation names it.
const BossFigures* FindBoss(int unit_id);
// The figures a boss kind fights with when no formation gives any (developer tools): the kind's
// size, force and cool-down with the health and damage of its first chapter. mKind is null for a
// name that is no kind.
BossFigures DefaultFigures(const std::string& boss_name);

}  // namespace gs::content
