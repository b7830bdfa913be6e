#pragma once
// The display over the battle: the coin score (it pulses on every kill), the level, the arrow
// grade banner for 1.5 s after the tap, the bosses' common health bar, and the back button that
// abandons the battle.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class LayoutGroup;
class Text;
class Transform;
}  // namespace eng

namespace gs {

class GamingPanelResultScore;

class GamingPanel : public eng::Component {
 public:
  // Tag of the score pulse: a new kill restarts it.
  static constexpr const char* kAddScoreId = "GamingPanel_AddScore";

  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::Animator> mArrowResultAnimator;  // banner, trigger "Result"
  eng::Ref<eng::Text> mArrowResultText;
  eng::Ref<eng::Text> mMoneyText;
  eng::Ref<eng::Transform> mMoneyTextTran;
  eng::Ref<eng::Text> mLevelText;
  eng::Ref<eng::GameObject> mBackButton;
  eng::Ref<eng::GameObject> mBossHpRoot;
  eng::Ref<eng::Image> mBossHpBar;
  eng::Ref<eng::Text> mBossHpText;
  eng::Ref<eng::Animator> mBossHpAnimator;            // trigger "Damage"
  eng::Ref<eng::LayoutGroup> mHorizontalLayoutGroup;  // the score row; normally disabled
  float mBossHpTotal = 0;
  float mBossHpCurrent = 0;
  eng::Ref<GamingPanelResultScore> mGamingPanelResultScore;

  void UpdateInfo();
  void ShowArrowResult(ArrowResult result);
  void HideArrowResult();
  // A kill paid `money` into BattleTable.mScore; the shown number is always read from there.
  void AddScore(int money);
  void UpdateLayoutGroup();
  void UpdateBossHp();
  void BossTakeDamage();
  void OnClickBack();
  // The win or lose panel's video paid: twice the battle score more (three times in all).
  static constexpr int kVideoFactor = 3;  // a watched video pays the battle this many times over
  void VideoPlaySuccess();
  void VideoPlaySuccessForLose();

 private:
  void RelayoutScoreRow();
};

}  // namespace gs
