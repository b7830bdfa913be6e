#pragma once
// Team ids: kind × 100 + star level. Kinds 1..7 (soldier … magic), levels 1..7; level 6 is the
// six-star champion. Two equal teams merge into id + 1; unlocked kinds are kept as level-1 ids.
namespace gs::team_id {

inline constexpr int kKindCount = 7;
inline constexpr int kHighestLevel = 7;

constexpr int Kind(int id) { return id / 100; }
constexpr int Level(int id) { return id % 100; }
constexpr int LevelOne(int kind) { return kind * 100 + 1; }
// A team the game knows: kind 1..7 and level 1..7.
constexpr bool IsTeam(int id) {
  return id > 0 && Kind(id) >= 1 && Kind(id) <= kKindCount && Level(id) >= 1 && Level(id) <= kHighestLevel;
}
constexpr bool IsLevelOne(int id) { return IsTeam(id) && Level(id) == 1; }

}  // namespace gs::team_id
