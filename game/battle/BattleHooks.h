#pragma once
// Calls from the battle into parts of the game that live elsewhere (battle camera, grid, effects,
// in-battle display, attribution). An empty function is skipped, so the battle runs without them
// (tests, tools). Each owner sets its entries when its component wakes and clears them when it goes.
#include <functional>
#include <string>

#include "game/core/GameTypes.h"

namespace gs {

struct BattleHooks {
  // CameraManager
  static inline std::function<void()> mCameraReadyToFight;
  static inline std::function<void()> mCameraBattleStart;
  static inline std::function<void()> mCameraUpdateFightingTarget;
  // Player side rebuilt from the save at every battle build: ReadUnlockRobotTeam, then the grid's
  // ReadUnlockGrid, UpdateGrid, ReadRobotGrid, UpdateRobotTeam. Unset: the builder places the
  // saved teams itself (PlayerSideFallback).
  static inline std::function<void()> mRebuildPlayerSide;
  static inline std::function<void()> mGridReleaseBattle;    // RobotGridManager.ReleaseBattle
  static inline std::function<void()> mEffectReleaseBattle;  // EffectManager.ReleaseBattle
  // MainUI / GamingPanel pieces the loop adds later.
  static inline std::function<void()> mHideStageInfoPanel;
  static inline std::function<void(ArrowResult)> mShowArrowResult;
  static inline std::function<void()> mBuildBattleFinish;
  static inline std::function<void(const std::string& event, const std::string& info)> mTrackRichEvent;
  // Team show-up effect and sound (EffectManager.RobotTeamShowUp, AudioManager).
  static inline std::function<void(float x, float z)> mTeamShowUpEffect;
  static inline std::function<void(bool is_get, float x, float y, float z)> mTeamShowUpSound;

  static void Call(const std::function<void()>& fn) {
    if (fn) fn();
  }
};

}  // namespace gs
