#pragma once
// What the tables' money and price rules read of the teams in play: the enemy units of the coming
// battle and the merge limit. The team catalogue (with the battle, above) answers while it lives;
// without one the rules use their fallbacks.
namespace gs {

class TeamCounts {
 public:
  virtual ~TeamCounts() = default;

  // The counts in use, or null.
  static TeamCounts* Current();
  // Puts `counts` in use (null: none).
  static void Use(TeamCounts* counts);

  // Number of enemy units in the current battle.
  virtual int GetEnemyNumber() const = 0;
  // Two equal teams merge only while their level is below this.
  virtual int LevelMaxLimit() const = 0;
};

}  // namespace gs
