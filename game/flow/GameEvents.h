#pragma once
// The game's answer to the battle's and the grid's events: each call goes to the part of the game
// that owns it (camera, effects, grid, panels, telemetry, attribution, vibration, sound), found
// through its manager and skipped while that manager is not there. MainUI puts both sets in use
// while it lives; tests may put them in use on their own.
// Sounds and vibration go to the sound and vibration managers; the trash and the recycle card to
// the main panel.
#include <string>

#include "game/battle/BattleEvents.h"
#include "game/roster/GridEvents.h"

namespace gs {

class GameBattleEvents : public BattleEvents {
 public:
  void CameraReadyToFight() override;
  void CameraBattleStart() override;
  void CameraUpdateFightingTarget() override;
  void SetCameraRadiusOffset(float offset) override;

  void RebuildPlayerSide() override;
  void GridReleaseBattle() override;
  void EffectReleaseBattle() override;

  void HideStageInfoPanel() override;
  void ShowArrowResult(ArrowResult result) override;
  void SetGameFrameRate() override;
  void BuildBattleFinish() override;
  void KillReward(int reward) override;
  void BossHealth(bool took_damage) override;
  void BattleFinish(bool enemy_all_dead, bool player_all_dead) override;
  void TrackRichEvent(const std::string& event, const std::string& info) override;

  void Effect(BattleEffect effect, const eng::Vec3& at, float scale) override;
  void DeadDot(const eng::Vec3& at, const RobotMaterial& material) override;
  void FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, bool is_player) override;
  void Throw(ThrowKind kind, const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
             float exp_scale, float radius) override;

  void Vibrate(HitWeight weight) override;
  void TeamShowUpSound(bool is_get, const eng::Vec3& at) override;
};

class GameGridEvents final : public GridEvents {
 public:
  bool IsInputBlocked() override;
  int RecycleCardLevel() override;
  void ShowTrash(bool can_recycle) override;
  void ShowRecycleCard(int team_id) override;
  void HideRecycle() override;
  bool CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position) override;
  void UpdatePanelInfo() override;

  void SendBasicPlayerLog(const std::string& reason, const std::string& info) override;
  std::string GetStandaMsg() override;
  void TrackingRichEvent(const std::string& name, const std::string& addition) override;
  void PlaySound(const std::string& clip, const eng::Vec3& where) override;
};

}  // namespace gs
