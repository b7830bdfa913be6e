#pragma once
// Everything the battle tells the rest of the game: the camera, effects at a place, the in-battle
// display (kill rewards, boss bar, arrow grade), the player's side on the grid, vibration, sounds
// and the battle's end. The battle sits below all of them, so it only knows this interface; the
// game's composer implements every call (a missing one does not build), tests use a recorder.
//
// One set is in use at a time: the battle holds it and every team, unit and projectile reads it
// when it has something to tell. With none in use (bare tools) the battle runs on its own.
#include <string>

#include "engine/core/Math.h"
#include "game/battle/ColorManager.h"
#include "game/core/GameTypes.h"

namespace gs {

// One-shot effects shown where something happened.
enum class BattleEffect {
  meleeHit,        // a unit takes a blow, an arrow lands
  coins,           // an enemy pays its kill reward
  perfectStart,    // a unit starts on a perfect arrow
  bombExplosion,   // scaled
  magicExplosion,  // scaled
  bossDie,
  teamShowUp,  // a team lands on the board (only x and z count)
};

// Projectiles that hurt an area where they land.
enum class ThrowKind { bomb, magic };

// How hard a hit is felt in the hand.
enum class HitWeight { light, medium };

class BattleEvents {
 public:
  virtual ~BattleEvents() = default;

  // The events in use, or null.
  static BattleEvents* Current();
  // Puts `events` in use and returns the ones it replaces.
  static BattleEvents* Use(BattleEvents* events);

  // Battle camera.
  virtual void CameraReadyToFight() = 0;
  virtual void CameraBattleStart() = 0;
  virtual void CameraUpdateFightingTarget() = 0;
  virtual void SetCameraRadiusOffset(float offset) = 0;

  // The player's side: rebuilt from the save at every battle build, given back after it.
  virtual void RebuildPlayerSide() = 0;
  virtual void GridReleaseBattle() = 0;
  virtual void EffectReleaseBattle() = 0;

  // The main screen and the in-battle display.
  virtual void HideStageInfoPanel() = 0;
  virtual void ShowArrowResult(ArrowResult result) = 0;
  virtual void SetGameFrameRate() = 0;
  virtual void BuildBattleFinish() = 0;
  virtual void KillReward(int reward) = 0;
  virtual void BossHealth(bool took_damage) = 0;
  virtual void BattleFinish(bool enemy_all_dead, bool player_all_dead) = 0;
  virtual void TrackRichEvent(const std::string& event, const std::string& info) = 0;

  // Effects. `scale` only matters to the explosions.
  virtual void Effect(BattleEffect effect, const eng::Vec3& at, float scale) = 0;
  virtual void DeadDot(const eng::Vec3& at, const RobotMaterial& material) = 0;
  // Shots are drawn by the effects' pools: an arrow only shows a shot already dealt, a thrown
  // projectile deals its damage where it lands.
  virtual void FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, bool is_player) = 0;
  virtual void Throw(ThrowKind kind, const eng::Vec3& from, const eng::Vec3& to, int layer, float damage,
                     float scale, float exp_scale, float radius) = 0;

  // Feel: vibration and sound.
  virtual void Vibrate(HitWeight weight) = 0;
  virtual void TeamShowUpSound(bool is_get, const eng::Vec3& at) = 0;
};

// Puts a set of events in use for a scope and puts the previous one back after.
class UseBattleEvents {
 public:
  explicit UseBattleEvents(BattleEvents* events) : mPrevious(BattleEvents::Use(events)) {}
  ~UseBattleEvents() { BattleEvents::Use(mPrevious); }
  UseBattleEvents(const UseBattleEvents&) = delete;
  UseBattleEvents& operator=(const UseBattleEvents&) = delete;

 private:
  BattleEvents* mPrevious;
};

}  // namespace gs
