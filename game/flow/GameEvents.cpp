/*
 * Forwards what the battle and the grid report to the code that acts on it: camera, sound,
 * effects, vibration, screens, telemetry and attribution. Calls that need a manager or panel
 * object look it up at the moment of the call, starting from a static mInstance, and do nothing or
 * return a fixed answer when it is absent. Rebuilding the player side is the exception, with a
 * fallback that does the work another way. No handler keeps state of its own between calls.
 */
#include "game/flow/GameEvents.h"

#include <limits>

#include "game/audio/AudioManager.h"
#include "game/audio/VibrateManager.h"
#include "game/battle/PlayerSideFallback.h"
#include "game/battle/RobotTeam.h"
#include "game/flow/MainUI.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/GamingPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/screens/StageInfoPanel.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
// Null when there is no MainUI or when it holds no such panel, so callers check the result once
// for both cases.
GamingPanel* Panel() { return MainUI::mInstance ? MainUI::mInstance->mGamingPanel.Get() : nullptr; }
MainPanel* Main() { return MainUI::mInstance ? MainUI::mInstance->mMainPanel.Get() : nullptr; }

// Effects without a clip are listed too, and there is no default: a new BattleEffect stays silent
// until it is given a case here.
void PlayEffectSound(BattleEffect effect, const eng::Vec3& at) {
  AudioManager* m = AudioManager::mInstance;
  if (!m) return;
  // A crowd of units lands many blows in one moment: one sound of a kind per short gap reads as a
  // fight, twenty at once as noise (and would overdrive the mix).
  switch (effect) {
    case BattleEffect::meleeHit:
      m->PlayAudioSpaced(m->mHitClip, at, 0.07f);
      break;
    case BattleEffect::coins:
      m->PlayAudioSpaced(m->mCoinClip, at, 0.1f);
      break;
    case BattleEffect::bombExplosion:
    case BattleEffect::bossDie:
      m->PlayAudioSpaced(m->mBombClip, at, 0.12f);
      break;
    case BattleEffect::magicExplosion:
      m->PlayAudioSpaced(m->mMagicClip, at, 0.12f);
      break;
    case BattleEffect::perfectStart:
    case BattleEffect::teamShowUp:  // its sound comes with TeamShowUpSound
      break;
  }
}
}  // namespace

// --- battle ------------------------------------------------------------------------------------

void GameBattleEvents::CameraReadyToFight() {
  if (CameraManager* c = CameraManager::mInstance) c->ReadyToFight();
}
void GameBattleEvents::CameraBattleStart() {
  if (CameraManager* c = CameraManager::mInstance) c->BattleStart();
}
void GameBattleEvents::CameraUpdateFightingTarget() {
  if (CameraManager* c = CameraManager::mInstance) c->UpdateCameraFightingTarget();
}
void GameBattleEvents::SetCameraRadiusOffset(float offset) {
  // The value is stored in the camera manager itself; with no camera the offset is dropped, not
  // remembered for a later one.
  if (CameraManager* c = CameraManager::mInstance) c->mFightingTargetRadiusOffset = offset;
}

// Without the grid (tools, bare stages) the builder places the saved teams itself.
void GameBattleEvents::RebuildPlayerSide() {
  if (RobotGridManager* grid = RobotGridManager::mInstance)
    grid->RebuildFromSave();
  else
    RebuildPlayerSideFromSave();
}
void GameBattleEvents::GridReleaseBattle() {
  if (RobotGridManager* grid = RobotGridManager::mInstance) grid->ReleaseBattle();
}
void GameBattleEvents::EffectReleaseBattle() {
  if (EffectManager* fx = EffectManager::mInstance) fx->ReleaseBattle();
}

void GameBattleEvents::HideStageInfoPanel() {
  if (MainUI* ui = MainUI::mInstance)
    if (StageInfoPanel* p = ui->mStageInfoPanel.Get()) p->HidePanel();
}
void GameBattleEvents::ShowArrowResult(ArrowResult result) {
  if (GamingPanel* p = Panel()) p->ShowArrowResult(result);
}
void GameBattleEvents::SetGameFrameRate() {
  if (MainUI* ui = MainUI::mInstance) ui->SetTargetFrameRate(MainUI::FrameRateType::game);
}
void GameBattleEvents::BuildBattleFinish() {
  if (MainUI* ui = MainUI::mInstance) ui->BuildBattleFinish();
}
void GameBattleEvents::KillReward(int reward) {
  if (GamingPanel* p = Panel()) p->AddScore(reward);
}
void GameBattleEvents::BossHealth(bool took_damage) {
  GamingPanel* p = Panel();
  if (!p) return;
  // The flag picks one panel call, never both: BossTakeDamage for a hit, UpdateBossHp for an
  // update without one.
  if (took_damage)
    p->BossTakeDamage();
  else
    p->UpdateBossHp();
}
void GameBattleEvents::BattleFinish(bool enemy_all_dead, bool player_all_dead) {
  if (MainUI* ui = MainUI::mInstance) ui->BattleFinish(enemy_all_dead, player_all_dead);
}
void GameBattleEvents::TrackRichEvent(const std::string& event, const std::string& info) {
  // Not guarded by a manager lookup here: the event is handed on even when no screen exists.
  attribution::Track(event, info);
}

void GameBattleEvents::Effect(BattleEffect effect, const eng::Vec3& at, float scale) {
  // The sound is requested before the effect manager is looked up, so a missing EffectManager
  // costs only the picture and a missing AudioManager only the sound.
  PlayEffectSound(effect, at);
  EffectManager* fx = EffectManager::mInstance;
  if (!fx) return;
  switch (effect) {
    case BattleEffect::meleeHit:
      fx->MeleeHit(at);
      break;
    case BattleEffect::coins:
      fx->GetScore(at);
      break;
    case BattleEffect::perfectStart:
      fx->PerfectRobotEffect(at);
      break;
    case BattleEffect::bombExplosion:
      // Only the two explosions use scale; the other effects ignore it.
      fx->BombExplosion(at, scale);
      break;
    case BattleEffect::magicExplosion:
      fx->MagicExplosion(at, scale);
      break;
    case BattleEffect::bossDie:
      fx->BossDieEffect(at);
      break;
    case BattleEffect::teamShowUp:
      // The effect is put at height 0 whatever height was passed in: (3, 1.5, -2) becomes (3, 0,
      // -2).
      fx->RobotTeamShowUp(eng::Vec3(at.x, 0, at.z));
      break;
  }
}
void GameBattleEvents::DeadDot(const eng::Vec3& at, const RobotMaterial& material) {
  if (EffectManager* fx = EffectManager::mInstance) fx->CreateDeadDot(at, material);
}
void GameBattleEvents::FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, bool is_player) {
  // Sound and arrow are independent of each other, and the sound is placed where the arrow starts,
  // not at its target.
  if (AudioManager* m = AudioManager::mInstance) m->PlayAudioSpaced(m->mArrowClip, from, 0.06f);
  if (EffectManager* fx = EffectManager::mInstance) fx->FireAnArrow(from, to, is_player);
}
void GameBattleEvents::Throw(ThrowKind kind, const eng::Vec3& from, const eng::Vec3& to, int layer,
                             float damage, float scale, float exp_scale, float radius) {
  if (AudioManager* m = AudioManager::mInstance) m->PlayAudioSpaced(m->mThrowClip, from, 0.08f);
  EffectManager* fx = EffectManager::mInstance;
  // Layer, damage and radius travel with the projectile call, so without an EffectManager nothing
  // is launched here to carry them, though the sound has already been requested.
  if (!fx) return;
  if (kind == ThrowKind::bomb)
    fx->FireABomb(from, to, layer, damage, scale, exp_scale, radius);
  else
    fx->FireAMagic(from, to, layer, damage, scale, exp_scale, radius);
}

void GameBattleEvents::Vibrate(HitWeight weight) {
  // Every weight other than light, including one added later, gives the medium vibration.
  if (weight == HitWeight::light)
    VibrateManager::Light();
  else
    VibrateManager::Medium();
}
void GameBattleEvents::TeamShowUpSound(bool is_get, const eng::Vec3& at) {
  // Play is called on the class, but the clips are read from the instance, hence the lookup. No
  // gap is passed as for the battle sounds, so calls close together each ask for a sound.
  if (AudioManager* m = AudioManager::mInstance)
    AudioManager::Play(is_get ? m->mRobotDown : m->mFuseClip, at);
}

// --- grid --------------------------------------------------------------------------------------

bool GameGridEvents::IsInputBlocked() { return Main() && MainPanel::TouchesTakenByAPanel(); }
// No main panel: the level is never reached, so nothing is offered.
int GameGridEvents::RecycleCardLevel() {
  const MainPanel* p = Main();
  return p ? p->mRecycleCardLevel : std::numeric_limits<int>::max();
}
void GameGridEvents::ShowTrash(bool can_recycle) {
  if (MainPanel* p = Main()) p->ShowTrash(can_recycle);
}
void GameGridEvents::ShowRecycleCard(int team_id) {
  if (MainPanel* p = Main()) p->ShowRecycleCard(team_id);
}
void GameGridEvents::HideRecycle() {
  if (MainPanel* p = Main()) p->HideRecycle();
}
bool GameGridEvents::CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position) {
  MainPanel* p = Main();
  // The null test runs first: with no panel the answer is false and the team is not passed on.
  return p && p->CheckReleaseOnUI(team, screen_position);
}
void GameGridEvents::UpdatePanelInfo() {
  if (MainPanel* p = Main()) p->UpdatePanelInfo();
}
void GameGridEvents::SendBasicPlayerLog(const std::string& reason, const std::string& info) {
  telemetry::Send(reason, info);
}
std::string GameGridEvents::GetStandaMsg() { return NetMsgManager::GetStandaMsg(); }
void GameGridEvents::TrackingRichEvent(const std::string& name, const std::string& addition) {
  attribution::Track(name, addition);
}

// Only "drop" and "refuse" are mapped to the manager's clips. Any other name goes to Play
// unchanged, so a misspelt "dorp" would be requested as a clip of that name.
void GameGridEvents::PlaySound(const std::string& clip, const eng::Vec3& where) {
  AudioManager* m = AudioManager::mInstance;
  if (!m) return;
  // The grid names its sounds; the manager's clips say what they sound like.
  if (clip == "drop")
    AudioManager::Play(m->mDropClip, where);
  else if (clip == "refuse")
    AudioManager::Play(m->mRefuseClip, where);
  else
    AudioManager::Play(clip, where);
}

}  // namespace gs
