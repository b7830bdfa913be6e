#pragma once
// Enumerations shared across the game.
namespace gs {

// Grade of the start arrow; indexes ConfigManager::mUnitPowerFactor.
enum class ArrowResult { ooops = 0, good = 1, great = 2, awesome = 3, perfect = 4 };

enum class RobotUnitType {
  soldier = 0,
  warrior = 1,
  spear = 2,
  giant = 3,
  archer = 4,
  bomber = 5,
  magic = 6,
  boss = 7
};

// Index into the colour manager's enemy materials.
enum class RobotColorType {
  red = 0,
  yellow,
  blue,
  green,
  orange,
  purple,
  black,
  white,
  gray,
  silver,
  golden
};
inline constexpr int kEnemyColorCount = 11;

}  // namespace gs
