// The win and lose panels: an opaque card with the coins won ("+N"), the x1/x2/x3 wheel, the next
// button and the video offer, both hidden until the roll is over.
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

// The wheel: faces x1, x2, x3 side by side, a white frame behind the lit one.
ScalerRoller* BuildRoller(eng::Transform* card) {
  // The root is 660 wide; the three faces with their gaps take 620 of it.
  eng::RectTransform* root = ui::Node("ScalerRoller", card, {{0.5f, 0.5f}, {0, 10}, {660, 220}});
  auto* roller = root->gameObject()->AddComponent<ScalerRoller>();
  roller->mNumberSprite = {"rounded_rect", "rounded_rect", "rounded_rect"};
  // Created before the faces so that it lies behind them. At 210 by 190 against their 180 by 160
  // it shows as a rim of 15 all round, and it starts in the middle, behind x2.
  eng::Image* marker = ui::Image("Marker", root->transform(), {{0.5f, 0.5f}, {0, 0}, {210, 190}},
                                 eng::Color(1, 1, 1, 1), "rounded_rect");
  marker->SetRaycastTarget(false);
  roller->mMarker = marker->rectTransform();
  for (int i = 0; i < 3; ++i) {
    // (i - 1) * 220 puts the faces at -220, 0 and 220, which leaves 40 between them. They start in
    // the roller's own dim colour, so the component has to exist before this loop.
    eng::Image* face =
        ui::Image(fmt::format("Face{}", i + 1), root->transform(),
                  {{0.5f, 0.5f}, {(i - 1) * 220.0f, 0}, {180, 160}}, roller->mDimColor, "rounded_rect");
    face->SetRaycastTarget(false);
    ui::Label("Caption", face->transform(), {{0.5f, 0.5f}, {0, 0}, {170, 120}}, fmt::format("x{}", i + 1), 84,
              eng::Color(0.1f, 0.1f, 0.2f, 1));
    // The order matters: index i holds the face captioned x(i + 1), so index 2 is x3.
    roller->mImageList.emplace_back(face);
  }
  roller->mAnimator = AddAnimator(root->gameObject(), "ScalerRoller");
  return roller;
}

// The coins won, big on the card: the score while the wheel turns, what was paid once it stops.
void BuildReward(ScalerRoller* roller, eng::Transform* card) {
  // Both texts belong to the roller and not to the result panel. The paid text hangs on the card
  // below this row, at y 160 against 270, and starts hidden, so it can be shown without touching
  // the row.
  eng::RectTransform* row = ui::Node("Reward", card, {{0.5f, 0.5f}, {0, 270}, {640, 150}});
  ui::Image("CoinIcon", row->transform(), {{0.5f, 0.5f}, {-230, 0}, {110, 110}}, kGold, "coin")
      ->SetRaycastTarget(false);
  roller->mRewardText = ui::Label("RewardText", row->transform(), {{0.5f, 0.5f}, {60, 0}, {460, 150}}, "+0",
                                  120, kGold, eng::TextAnchor::MiddleLeft);
  roller->mPaidText = ui::Label("PaidText", card, {{0.5f, 0.5f}, {0, 160}, {500, 60}}, "", 48);
  roller->mPaidText->gameObject()->SetActive(false);
}

// Over everything on the panel, hidden until they fly.
void BuildFlyingCoins(ScalerRoller* roller, eng::Transform* panel) {
  // All eight coins start stacked at the centre of the panel. The list holds their rects, through
  // which they can be moved and their objects switched on.
  for (int i = 0; i < 8; ++i) {
    eng::Image* coin =
        ui::Image(fmt::format("FlyingCoin{}", i), panel, {{0.5f, 0.5f}, {0, 0}, {80, 80}}, kGold, "coin");
    coin->SetRaycastTarget(false);
    coin->gameObject()->SetActive(false);
    roller->mFlyingCoins.emplace_back(coin->rectTransform());
  }
}

// Takes the base class, so the win and lose panels share this one wiring. The button itself is
// left active here; BuildResult hides it afterwards.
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
  // Centred on the play icon's spot and a little larger, 80 against 70, so it covers the same
  // place on the button.
  panel->mVideoWaitingCircle =
      ui::Image("Waiting", vt, {{0, 0.5f}, {70, 0}, {80, 80}}, eng::Color(1, 1, 1, 0.8f), "circle")
          ->gameObject();
}

// Builds everything the two result panels have in common. Panel must derive from
// BattleResultPanel, since BuildVideoOffer takes that type, and must offer mAnimator,
// mScalerRoller, mButtonNext and OnClickNext. The roller is made before the reward and the coins
// because both write into it.
template <class Panel>
Panel* BuildResult(eng::Transform* canvas, const std::string& name, const std::string& title,
                   eng::Color tint) {
  eng::RectTransform* root = ui::Stretch(name, canvas);
  auto* panel = root->gameObject()->AddComponent<Panel>();
  panel->mAnimator = AddAnimator(root->gameObject(), "ResultPanel");
  eng::RectTransform* card = Card(root->transform(), title, {{0.5f, 0.5f}, {0, 0}, {900, 1050}});
  // Card paints its own dark blue, so the tint has to be set after it returns.
  card->GetComponent<eng::Image>()->SetColor(tint);
  ScalerRoller* roller = BuildRoller(card->transform());
  BuildReward(roller, card->transform());
  panel->mScalerRoller = roller;

  eng::Button* next =
      ui::Button("NextButton", card->transform(), {{0.5f, 0}, {0, 130}, {420, 140}}, "NEXT", kGreen, 72);
  // The target type is deduced from both the panel and the method, so Panel has to declare
  // OnClickNext itself; one that is merely inherited would not compile here.
  OnClick(next, panel, &Panel::OnClickNext);
  panel->mButtonNext = next->gameObject();
  next->gameObject()->SetActive(false);
  BuildVideoOffer(panel, card->transform());
  // Possible only after BuildVideoOffer, which assigns mButtonVideo.
  panel->mButtonVideo->SetActive(false);
  // The coins hang on the root, beside the card and after it, so they are not bound to the card's
  // rect and lie over it.
  BuildFlyingCoins(roller, root->transform());
  root->gameObject()->SetActive(false);
  return panel;
}

}  // namespace

BattleWinPanel* BuildBattleWinPanel(eng::Transform* canvas) {
  auto* panel =
      BuildResult<BattleWinPanel>(canvas, "BattleWinPanel", "VICTORY", eng::Color(0.12f, 0.2f, 0.36f, 1));
  // The roller has a separate field for each kind of panel, so the link back is made here and not
  // in the shared template. Only the win field is set, and the lose builder sets only the other.
  panel->mScalerRoller->mBattleWinPanel = panel;
  return panel;
}

BattleLosePanel* BuildBattleLosePanel(eng::Transform* canvas) {
  auto* panel =
      BuildResult<BattleLosePanel>(canvas, "BattleLosePanel", "DEFEAT", eng::Color(0.3f, 0.12f, 0.14f, 1));
  // Mirrors the win builder: this roller is tied to the lose panel alone.
  panel->mScalerRoller->mBattleLosePanel = panel;
  return panel;
}

}  // namespace gs::content::panels
