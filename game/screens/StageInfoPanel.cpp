/*
 * Shows the stretch of levels between two bosses as a row of dots and keeps a marker over the
 * current one. UpdatePanelInfo turns the panel on, has ConfigManager refresh its boss range and
 * lets PLAN_A write the titles and colour the dots, which SpreadDots then places. Update runs
 * separately and reads the same range and chapter level, so the marker follows a level change
 * without a new call to UpdatePanelInfo.
 */
#include "game/screens/StageInfoPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void StageInfoPanel::UpdatePanelInfo() {
  gameObject()->SetActive(true);
  SetShown(mA, false);
  SetShown(mB, false);
  // The range must be refreshed before PLAN_A reads it. Without a ConfigManager, PLAN_A returns
  // early and both objects stay hidden.
  if (ConfigManager::mInstance) ConfigManager::mInstance->UpdateCurrentBossStageInfo();
  PLAN_A();
}

eng::Color StageInfoPanel::DotColor(size_t index) const {
  // A scene with fewer colours than dots repeats its last one.
  if (mDotColor.empty()) return eng::Color(1, 1, 1, 1);
  // The empty list is handled above because size() - 1 would wrap round to a huge index.
  return mDotColor[std::min(index, mDotColor.size() - 1)];
}

// The start dot stands for level s + 1, dot n for s + n + 2 and the boss dot for b + 1. With s =
// 10, b = 15 and c = 13, the start dot is 11, four dots show 12 to 15 and the boss dot is 16; only
// dot 0 (level 12) is below 13 and gets a reached colour.
void StageInfoPanel::PLAN_A() {
  const ConfigManager* cfg = ConfigManager::mInstance;
  if (!cfg) return;
  SetShown(mA, true);
  SetShown(mB, false);
  const int s = cfg->mCurrentBossStartStage, b = cfg->mCurrentBossStage;
  const int c = BattleTable::mInstance ? BattleTable::mInstance->mChapterLevel : 1;
  if (eng::Text* t = mLevelDotTitle.Get()) t->SetText(std::to_string(s + 1));
  if (eng::Text* t = mBossDotTitle.Get()) t->SetText(std::to_string(b + 1));
  for (size_t i = 0; i < mStageDotList.size(); ++i) {
    eng::Image* dot = mStageDotList[i].Get();
    if (!dot) continue;
    const int n = static_cast<int>(i);
    if (n >= b - s - 1) {
      dot->gameObject()->SetActive(false);
      continue;
    }
    dot->gameObject()->SetActive(true);
    dot->SetColor(s + n + 2 < c ? DotColor(i + 1) : mLockColor);
  }
  if (eng::Image* start = mLevelDot.Get()) start->SetColor(s + 1 == c ? mLockColor : DotColor(0));
  SpreadDots(b - s - 1);
}

// The shown dots stand evenly between the start dot and the boss dot.
void StageInfoPanel::SpreadDots(int shown) {
  const eng::Image* start = mLevelDot.Get();
  const eng::Image* boss = mBossDot.Get();
  if (!start || !boss || shown <= 0) return;
  const float x0 = start->transform()->position().x, x1 = boss->transform()->position().x;
  const int n = std::min(shown, static_cast<int>(mStageDotList.size()));
  for (int i = 0; i < n; ++i)
    if (eng::Image* dot = mStageDotList[i].Get()) {
      eng::Vec3 p = dot->transform()->position();
      // The gap is cut into n + 1 equal parts: four dots between x 0 and 100 land on 20, 40, 60
      // and 80.
      p.x = x0 + (x1 - x0) * static_cast<float>(i + 1) / static_cast<float>(n + 1);
      dot->transform()->SetPosition(p);
    }
}

void StageInfoPanel::Update() {
  const BattleTable* table = BattleTable::mInstance;
  const ConfigManager* cfg = ConfigManager::mInstance;
  eng::RectTransform* sword = mSowrd.Get();
  if (!table || !cfg || !sword || table->mLevel < 50) return;
  const int s = cfg->mCurrentBossStartStage, b = cfg->mCurrentBossStage, c = table->mChapterLevel;
  const eng::Component* on = nullptr;
  if (s + 1 == c) {
    on = mLevelDot.Get();
  } else if (b + 1 == c) {
    on = mBossDot.Get();
  } else {
    // The inverse of PLAN_A's numbering: s = 10 and c = 13 give dot 1. An index outside the list
    // falls back to the boss dot.
    const int index = c - (s + 2);
    if (index < 0 || index >= static_cast<int>(mStageDotList.size()))
      on = mBossDot.Get();
    else
      on = mStageDotList[index].Get();
  }
  if (!on) return;
  eng::Vec3 p = sword->transform()->position();
  const eng::Vec3 target = on->transform()->position();
  // Only x follows the dot; the sword keeps its own height and depth.
  p.x = target.x;
  sword->transform()->SetPosition(p);
}

void StageInfoPanel::HidePanel() { gameObject()->SetActive(false); }
bool StageInfoPanel::isShowing() const { return gameObject()->activeSelf(); }

}  // namespace gs
