/*
 * Keeps the battle display in step with the battle and pays the coins for result videos. Score and
 * level are read from BattleTable at the moment of display, and boss health is summed afresh from
 * the team manager, so the panel holds no score of its own. The two video methods pay and save
 * coins first, then prepare the result counter and trigger its animation. Short timed effects run
 * as tweens that have this panel as their target.
 */
#include "game/rewards/GamingPanel.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/rewards/GamingPanelResultScore.h"
#include "game/rewards/MainUIHub.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
int Score() { return BattleTable::mInstance ? BattleTable::mInstance->mScore : 0; }
}  // namespace

void GamingPanel::UpdateInfo() {
  if (eng::Text* t = mMoneyText.Get()) t->SetText(std::to_string(Score()));
  // The same number the main screen showed a moment ago, not the chapter's own count.
  const std::string level = BattleTable::mInstance ? BattleTable::mInstance->LevelCaption() : "Level 1";
  if (eng::Text* t = mLevelText.Get()) t->SetText(level);
}

void GamingPanel::ShowArrowResult(ArrowResult result) {
  if (eng::Animator* banner = mArrowResultAnimator.Get()) {
    banner->gameObject()->SetActive(true);
    banner->SetTrigger("Result");
  }
  if (eng::Text* t = mArrowResultText.Get()) t->SetText(BattleArrow::ResultText(result));
  // Drops the hide still pending from an earlier banner. With banners at 0 s and 1 s, the second
  // stays until 2.5 s instead of vanishing at 1.5 s.
  eng::Tweens::Kill("GamingPanel_HideArrowResult");
  eng::Tweens::DelayedCall(1.5f, [this] { HideArrowResult(); })
      .SetId("GamingPanel_HideArrowResult")
      .SetTarget(this);
}

void GamingPanel::HideArrowResult() {
  if (eng::Animator* banner = mArrowResultAnimator.Get()) banner->gameObject()->SetActive(false);
}

// The row's layout is switched on for 0.05 s, long enough to place the changed number, then
// UpdateLayoutGroup() switches it off again.
void GamingPanel::RelayoutScoreRow() {
  if (eng::LayoutGroup* row = mHorizontalLayoutGroup.Get()) row->SetEnabled(true);
  eng::Tweens::DelayedCall(0.05f, [this] { UpdateLayoutGroup(); }).SetTarget(this);
}

// The amount is not used: the caller has already added it to the table's score.
void GamingPanel::AddScore(int) {
  RelayoutScoreRow();
  // The counter's animator stays off from here until a panel's show switches it on again.
  if (GamingPanelResultScore* counter = mGamingPanelResultScore.Get())
    if (eng::Animator* a = counter->mAnimator.Get()) a->SetEnabled(false);
  // A pulse cut short may leave the text enlarged; the new one scales to 1.2 and then to 1.0 from
  // wherever it stands, so the size still ends at 1.
  eng::Tweens::Kill(kAddScoreId);
  eng::Transform* tran = mMoneyTextTran.Get();
  if (!tran) {
    UpdateInfo();
    return;
  }
  eng::Ref<GamingPanel> self(this);
  eng::Tweens::Sequence()
      .Append(eng::Tweens::Scale(tran, 1.2f, 0.1f))
      .AppendCallback([self] {
        // Read when the text is largest, 0.1 s after the kill, so kills scored meanwhile are
        // included.
        if (GamingPanel* p = self.Get())
          if (eng::Text* t = p->mMoneyText.Get()) t->SetText(std::to_string(Score()));
      })
      .Append(eng::Tweens::Scale(tran, 1.0f, 0.1f))
      .SetId(kAddScoreId)
      .SetTarget(this);
}

void GamingPanel::UpdateLayoutGroup() {
  if (eng::LayoutGroup* row = mHorizontalLayoutGroup.Get()) row->SetEnabled(false);
}

void GamingPanel::UpdateBossHp() {
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  // Both sums start from zero on each call, so bosses that have left the list drop out of the
  // total as well.
  mBossHpTotal = 0;
  mBossHpCurrent = 0;
  bool any = false;
  if (teams) {
    for (const eng::Ref<BossBase>& ref : teams->mBossList) {
      const BossBase* boss = ref.Get();
      if (!boss) continue;
      any = true;
      mBossHpTotal += boss->mHP;
      mBossHpCurrent += boss->mCurrentHp;
    }
  }
  if (eng::GameObject* root = mBossHpRoot.Get()) root->SetActive(any);
  // With no boss the bar is hidden and its text and fill are left untouched.
  if (!any) return;
  // The casts cut off fractions: 99.7 health left is shown as 99.
  if (eng::Text* t = mBossHpText.Get())
    t->SetText(std::to_string(static_cast<long long>(mBossHpCurrent)) + "/" +
               std::to_string(static_cast<long long>(mBossHpTotal)));
  if (eng::Image* bar = mBossHpBar.Get())
    bar->SetFillAmount(mBossHpTotal > 0 ? mBossHpCurrent / mBossHpTotal : 0);
}

void GamingPanel::BossTakeDamage() {
  UpdateBossHp();
  if (eng::Animator* a = mBossHpAnimator.Get()) a->SetTrigger("Damage");
}

void GamingPanel::OnClickBack() {
  eng::GameObject* back = mBackButton.Get();
  // Hiding the button below also serves as the lock: a second press finds it inactive and stops
  // here.
  if (!gameObject()->activeInHierarchy() || !back || !back->activeSelf()) return;
  MainUIHub* ui = MainUIHub::Current();
  if (!ui || ui->IsNextBattleRunning()) return;
  telemetry::Send("Reset", NetMsgManager::GetStandaMsg());
  if (BattleManager* bm = BattleManager::mInstance) bm->mIsBattleStart = false;
  back->SetActive(false);
  ui->NextBattle(-1);
}

void GamingPanel::VideoPlaySuccess() {
  BattleTable* table = BattleTable::mInstance;
  if (!table) return;
  // The bonus leaves out the single score: for a score of 120 it is 240, and the table ends at
  // 360.
  const int bonus = table->mScore * (kVideoFactor - 1);
  account::AddCoins(bonus);
  account::Save();
  telemetry::Send("GetMoney", NetMsgManager::GetStandaMsg() + fmt::format(";Where:X3Video;Count:{}", bonus));
  if (GamingPanelResultScore* counter = mGamingPanelResultScore.Get()) {
    // With the roller reference cleared, the counter's ShowFinish() has no roller to call when
    // this animation ends.
    counter->mScalerRoller.Reset();
    counter->ShowMultiplied("X2", table->mScore);
    if (eng::Animator* a = counter->mAnimator.Get()) a->SetTrigger("X3");
  }
  // Must follow ShowMultiplied(), which needs the single score: X3ShowUp() multiplies by 3 itself,
  // so 120 becomes 360 there, equal to the new table score.
  table->mScore *= kVideoFactor;
  RelayoutScoreRow();
}

void GamingPanel::VideoPlaySuccessForLose() {
  BattleTable* table = BattleTable::mInstance;
  const ConfigManager* cfg = ConfigManager::mInstance;
  if (!table || !cfg) return;
  // A lost battle pays a sum set by the stage's money instead of a multiple of the score, and the
  // table's score stays unchanged.
  const int coins = cfg->GetGetTeamMoneyPrice(table->GetStageMoney());
  account::AddCoins(coins);
  account::Save();
  telemetry::Send("GetMoney", NetMsgManager::GetStandaMsg() + fmt::format(";Where:Lose;Count:{}", coins));
  if (GamingPanelResultScore* counter = mGamingPanelResultScore.Get()) {
    counter->mScalerRoller.Reset();
    counter->mIsForLose = true;
    // The lose flag makes X2ShowUp() show this sum instead of doubling: score 120 and 200 coins
    // give 320.
    counter->mMoneyForLose = table->mScore + coins;
    counter->ShowMultiplied("X2", table->mScore);
    if (eng::Animator* a = counter->mAnimator.Get()) a->SetTrigger("X2");
  }
  RelayoutScoreRow();
}

}  // namespace gs
