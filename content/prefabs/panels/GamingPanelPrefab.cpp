// The in-battle display: the score row on top (coin, score, result multiplier), the level, the
// bosses' health bar, the arrow grade banner in the middle and the back button.
#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GamingPanelResultScore.h"

namespace gs::content::panels {

GamingPanel* BuildGamingPanel(eng::Transform* canvas) {
  eng::RectTransform* root = ui::Stretch("GamingPanel", canvas);
  auto* panel = root->gameObject()->AddComponent<GamingPanel>();
  eng::Transform* t = root->transform();

  eng::RectTransform* row = ui::Node("ScoreRow", t, {{0.5f, 1}, {0, -140}, {700, 120}});
  auto* layout = row->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetSpacing(20);
  layout->SetChildAlignment(eng::TextAnchor::MiddleCenter);
  layout->SetChildForceExpand(false, false);
  layout->SetEnabled(false);
  panel->mHorizontalLayoutGroup = layout;
  // Placed as the row lays them out; the layout runs again only while the score changes width.
  ui::Image("CoinIcon", row->transform(), {{0, 0.5f}, {70, 0}, {90, 90}}, kGold, "coin")
      ->SetRaycastTarget(false);
  eng::Text* money = ui::Label("MoneyText", row->transform(), {{0, 0.5f}, {295, 0}, {320, 110}}, "0", 90);
  panel->mMoneyText = money;
  panel->mMoneyTextTran = money->transform();
  eng::Text* scaler =
      ui::Label("ScalerText", row->transform(), {{0, 0.5f}, {575, 0}, {200, 110}}, "", 80, kGold);

  // The result counter's pop scales the whole score row: coin, sum and multiplier.
  eng::GameObject* counter_go = row->gameObject();
  auto* counter = counter_go->AddComponent<GamingPanelResultScore>();
  counter->mAnimator = AddAnimator(counter_go, "ResultScore");
  counter->mMoneyText = money;
  counter->mSaclerText = scaler;
  panel->mGamingPanelResultScore = counter;

  panel->mLevelText = ui::Label("LevelText", t, {{0.5f, 1}, {0, -250}, {500, 80}}, "Level 1", 56);

  eng::RectTransform* boss = ui::Node("BossHp", t, {{0.5f, 1}, {0, -340}, {800, 70}});
  ui::Image("Back", boss->transform(), {{0.5f, 0.5f}, {0, 0}, {800, 60}}, kShade, "rounded_rect")
      ->SetRaycastTarget(false);
  eng::Image* bar =
      ui::Image("Bar", boss->transform(), {{0.5f, 0.5f}, {0, 0}, {780, 44}}, eng::Color(0.9f, 0.2f, 0.2f, 1));
  bar->SetType(eng::ImageType::Filled);
  bar->SetFillMethod(eng::FillMethod::Horizontal);
  bar->SetRaycastTarget(false);
  panel->mBossHpRoot = boss->gameObject();
  panel->mBossHpBar = bar;
  panel->mBossHpText = ui::Label("HpText", boss->transform(), {{0.5f, 0.5f}, {0, 0}, {780, 60}}, "", 44);
  panel->mBossHpAnimator = AddAnimator(boss->gameObject(), "Damage");
  boss->gameObject()->SetActive(false);

  eng::RectTransform* banner = ui::Node("ArrowResult", t, {{0.5f, 0.6f}, {0, 0}, {900, 200}});
  panel->mArrowResultText =
      ui::Label("Text", banner->transform(), {{0.5f, 0.5f}, {0, 0}, {900, 200}}, "", 130, kGold);
  panel->mArrowResultAnimator = AddAnimator(banner->gameObject(), "ArrowBanner");
  banner->gameObject()->SetActive(false);

  // Level with the score row, left of it: clear of the boss bar and the level text below.
  eng::Button* back = ui::Button("BackButton", t, {{0, 1}, {90, -140}, {130, 110}}, "<", kShade, 70);
  OnClick(back, panel, &GamingPanel::OnClickBack);
  panel->mBackButton = back->gameObject();

  root->gameObject()->SetActive(false);
  return panel;
}

}  // namespace gs::content::panels
