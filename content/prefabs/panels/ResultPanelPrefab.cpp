// The win and lose panels: a card with the coin roller (three digits, the top one is the result),
// the next button and the video offer, both hidden until the roll is over.
#include <fmt/format.h>

#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/ScalerRoller.h"

namespace gs::content::panels {

namespace {

ScalerRoller* BuildRoller(eng::Transform* card) {
  eng::RectTransform* root = ui::Node("ScalerRoller", card, {{0.5f, 0.5f}, {0, 120}, {600, 300}});
  auto* roller = root->gameObject()->AddComponent<ScalerRoller>();
  roller->mNumberSprite = {"rounded_rect", "rounded_rect", "rounded_rect"};
  for (int i = 0; i < 3; ++i) {
    const bool result = i == 0;
    eng::Image* digit = ui::Image(fmt::format("Digit{}", i), root->transform(),
                                  {{0.5f, 0.5f}, {0, 90.0f - 100.0f * i}, {result ? 300.0f : 220.0f, 90}},
                                  result ? kGold : eng::Color(0.6f, 0.6f, 0.7f, 1), "rounded_rect");
    digit->SetRaycastTarget(false);
    ui::Label("Caption", digit->transform(), {{0.5f, 0.5f}, {0, 0}, {200, 90}}, fmt::format("x{}", i + 1), 70,
              eng::Color(0.1f, 0.1f, 0.2f, 1));
    roller->mImageList.emplace_back(digit);
  }
  roller->mAnimator = AddAnimator(root->gameObject(), "ScalerRoller");
  return roller;
}

void BuildVideoOffer(BattleResultPanel* panel, eng::Transform* card) {
  eng::Button* video = ui::Button("VideoButton", card, {{0.5f, 0}, {0, 310}, {560, 130}}, "", kOrange);
  OnClick<BattleResultPanel>(video, panel, &BattleResultPanel::OnClickVideo);
  eng::Transform* vt = video->transform();
  panel->mButtonVideo = video->gameObject();
  panel->mVideoButton = video;
  panel->mVideoText = ui::Label("Label", vt, {{0.5f, 0.5f}, {40, 0}, {360, 110}}, "Coins x3", 56);
  panel->mVideoPlayIcon =
      ui::Image("PlayIcon", vt, {{0, 0.5f}, {70, 0}, {70, 70}}, eng::Color(1, 1, 1, 1), "arrow");
  panel->mVideoCoinIcon = ui::Image("CoinIcon", vt, {{1, 0.5f}, {-60, 0}, {70, 70}}, kGold, "coin");
  panel->mVideoPlayIcon->SetRaycastTarget(false);
  panel->mVideoCoinIcon->SetRaycastTarget(false);
  panel->mVideoWaitingCircle =
      ui::Image("Waiting", vt, {{0, 0.5f}, {70, 0}, {80, 80}}, eng::Color(1, 1, 1, 0.8f), "circle")
          ->gameObject();
}

template <class Panel>
Panel* BuildResult(eng::Transform* canvas, const std::string& name, const std::string& title,
                   eng::Color tint) {
  eng::RectTransform* root = ui::Stretch(name, canvas);
  auto* panel = root->gameObject()->AddComponent<Panel>();
  panel->mAnimator = AddAnimator(root->gameObject(), "ResultPanel");
  eng::RectTransform* card = Card(root->transform(), title, {{0.5f, 0.5f}, {0, 0}, {900, 1050}});
  card->GetComponent<eng::Image>()->SetColor(tint);
  ScalerRoller* roller = BuildRoller(card->transform());
  panel->mScalerRoller = roller;

  eng::Button* next =
      ui::Button("NextButton", card->transform(), {{0.5f, 0}, {0, 130}, {420, 140}}, "NEXT", kGreen, 72);
  OnClick(next, panel, &Panel::OnClickNext);
  panel->mButtonNext = next->gameObject();
  next->gameObject()->SetActive(false);
  BuildVideoOffer(panel, card->transform());
  panel->mButtonVideo->SetActive(false);
  root->gameObject()->SetActive(false);
  return panel;
}

}  // namespace

BattleWinPanel* BuildBattleWinPanel(eng::Transform* canvas) {
  auto* panel =
      BuildResult<BattleWinPanel>(canvas, "BattleWinPanel", "VICTORY", eng::Color(0.12f, 0.2f, 0.36f, 0.96f));
  panel->mScalerRoller->mBattleWinPanel = panel;
  return panel;
}

BattleLosePanel* BuildBattleLosePanel(eng::Transform* canvas) {
  auto* panel = BuildResult<BattleLosePanel>(canvas, "BattleLosePanel", "DEFEAT",
                                             eng::Color(0.3f, 0.12f, 0.14f, 0.96f));
  panel->mScalerRoller->mBattleLosePanel = panel;
  return panel;
}

}  // namespace gs::content::panels
