// The rebuild between two battles, behind the loading overlay's black cover: fade in 1 s, release
// the battle at +0.1 s, build the next one at +0.2 s, fade out 0.6 s. It runs on unscaled time so
// the fade takes as long at double battle speed as at normal speed.
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotTeam.h"
#include "game/core/ConfigManager.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/MainUI.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/GamingPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/screens/StageInfoPanel.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {

// Shows the overlay with nothing but its black cover, transparent; null without an overlay.
eng::Image* ShowBlackCover() {
  LoadingPanel* overlay = LoadingPanel::mInstance;
  eng::Image* black = overlay ? overlay->mBlackPanel.Get() : nullptr;
  if (!black) return nullptr;
  overlay->gameObject()->SetActive(true);
  for (eng::Transform* child : overlay->transform()->children())
    child->gameObject()->SetActive(child == black->transform());
  black->gameObject()->SetActive(true);
  black->SetColor(eng::Color(0, 0, 0, 0));
  return black;
}

eng::Tween FadeCover(eng::Ref<eng::Image> black, float alpha, float seconds) {
  return eng::Tweens::Fade([black] { return black ? black->color() : eng::Color(0, 0, 0, 0); },
                           [black](eng::Color c) {
                             if (eng::Image* img = black.Get()) img->SetColor(c);
                           },
                           alpha, seconds)
      .SetEase(eng::Ease::Linear);
}

}  // namespace

bool MainUI::IsNextBattleRunning() const { return eng::Tweens::IsActive(kNextBattleId); }

void MainUI::NextBattle(int chapter_index) {
  if (IsNextBattleRunning()) return;
  eng::Tweens::KillAll();

  eng::Ref<MainUI> self(this);
  eng::Sequence seq = eng::Tweens::Sequence();
  eng::Ref<eng::Image> black(ShowBlackCover());
  if (black) seq.Append(FadeCover(black, 1, 1.0f));
  seq.AppendCallback([self] {
    if (MainUI* ui = self.Get()) ui->SetTargetFrameRate(FrameRateType::main_ui);
  });
  seq.AppendInterval(0.1f);
  seq.AppendCallback([self] {
    MainUI* ui = self.Get();
    if (!ui) return;
    if (BattleManager* bm = BattleManager::mInstance) bm->ReleaseBattle();
    telemetry::TryToSend();
    if (GamingPanel* hud = ui->mGamingPanel.Get()) hud->gameObject()->SetActive(false);
  });
  seq.AppendInterval(0.1f);
  seq.AppendCallback([self, chapter_index] {
    // The released battle's memory goes back before the next one is built.
    eng::Resources::UnloadUnusedAssets();
    if (MainUI* ui = self.Get()) ui->RebuildBattle(chapter_index);
  });
  if (black) {
    seq.Append(FadeCover(black, 0, 0.6f));
    seq.AppendCallback([] {
      if (LoadingPanel* overlay = LoadingPanel::mInstance) overlay->gameObject()->SetActive(false);
    });
  }
  seq.SetUpdate(true).SetId(kNextBattleId).SetTarget(this);
}

void MainUI::RebuildBattle(int chapter_index) {
  SwitchSection();
  if (chapter_index >= 0 && ConfigManager::mInstance) ConfigManager::mInstance->ChangeChapter(chapter_index);

  if (MainPanel* main = mMainPanel.Get()) main->gameObject()->SetActive(true);
  SetTargetFrameRate(FrameRateType::main_ui);
  BuildTheBattle();
  if (EffectManager* fx = EffectManager::mInstance) fx->CheckChapter();
  if (CameraManager* camera = CameraManager::mInstance) camera->SceneLoad();
  if (StageInfoPanel* map = mStageInfoPanel.Get()) map->UpdatePanelInfo();
  if (RobotGridManager* grid = RobotGridManager::mInstance) grid->gameObject()->SetActive(true);
  // The boss reward card takes this rebuild; the daily reward waits for the next one.
  const bool boss_card = mBossWinTeam != -1;
  CheckBossWinTeam();

  if (MainPanel* main = mMainPanel.Get()) main->UpdatePanelInfo();
  if (!boss_card) CheckDailyClaim();
  CheckUnlock();
  CheckCource();
}

}  // namespace gs
