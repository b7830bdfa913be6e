// The boss win panel: a card with the two-wheel roller (kinds on the left, stars on the right;
// the middle image of each wheel is the result), the next button and the reroll offer, both
// hidden until the roll is over.
#include <fmt/format.h>

#include "content/prefabs/panels/CardLook.h"
#include "content/prefabs/panels/EconomyPanels.h"
#include "content/prefabs/panels/PanelKit.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TeamId.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/BossRoller.h"

namespace gs::content::panels {

namespace {

// Element 0 in the middle (the result), the others above and below it.
std::vector<eng::Ref<eng::Image>> BuildWheel(eng::Transform* roller, const std::string& name, float x) {
  eng::RectTransform* wheel = ui::Node(name, roller, {{0.5f, 0.5f}, {x, 0}, {300, 440}});
  ui::Image("Frame", wheel->transform(), {{0.5f, 0.5f}, {0, 0}, {300, 440}}, eng::Color(0, 0, 0, 0.35f),
            "rounded_rect")
      ->SetRaycastTarget(false);
  std::vector<eng::Ref<eng::Image>> images;
  // Far enough apart that the result's caption, under it, stays clear of the slot below.
  const float ys[3] = {0, 170, -170};
  // The result slot is 150 high and reaches down to -75. Its caption is 50 high and centred 24
  // lower, so it ends at -124, while the slot below begins at -170 + 45 = -125. Larger sizes need
  // larger offsets in ys.
  for (int i = 0; i < 3; ++i) {
    const bool result = i == 0;
    const float size = result ? 150.0f : 90.0f;
    eng::Image* img =
        ui::Image(fmt::format("Slot{}", i), wheel->transform(), {{0.5f, 0.5f}, {0, ys[i]}, {size, size}},
                  eng::Color(1, 1, 1, result ? 1.0f : 0.55f), "circle");
    img->SetRaycastTarget(false);
    ui::Label("Caption", img->transform(), {{0.5f, 0}, {0, -24}, {280, 50}}, "", result ? 44.0f : 30.0f,
              eng::Color(1, 1, 1, 1));
    // Slots are added in the order of ys, which keeps the result at index 0.
    images.emplace_back(img);
  }
  return images;
}

// The wheels are 300 wide and centred at -180 and 180, so they cover -330 to -30 and 30 to 330
// within the roller's 720, with a gap of 60 between them.
BossRoller* BuildRoller(eng::Transform* card) {
  eng::RectTransform* root = ui::Node("BossRoller", card, {{0.5f, 0.5f}, {0, 130}, {720, 440}});
  auto* roller = root->gameObject()->AddComponent<BossRoller>();
  roller->mImage1List = BuildWheel(root->transform(), "KindWheel", -180);
  roller->mImage2List = BuildWheel(root->transform(), "StarWheel", 180);
  // Kinds count from 1 but the lists from 0, so kind 3 has its picture and its name at index 2.
  // Both lists must be filled in the same order.
  for (int kind = 1; kind <= team_id::kKindCount; ++kind) {
    roller->mRobotSpriteList.push_back({"circle", KindColor(kind)});
    roller->mRobotNameList.push_back(TeamName(team_id::LevelOne(kind)));
  }
  roller->mStarSpriteList = StarBadges();
  roller->mAnimator = root->gameObject()->AddComponent<eng::Animator>(CardController("BossRoller"));
  return roller;
}

// Builds the offer as one button whose label, icons and waiting circle are its children, so
// switching the button object shows or hides the whole offer. The panel keeps both the object, for
// that switch, and the Button component.
void BuildRerollOffer(BattleWinBossPanel* panel, eng::Transform* card) {
  eng::Button* video = ui::Button("VideoButton", card, {{0.5f, 0}, {0, 310}, {560, 130}}, "", kOrange);
  OnClick(video, panel, &BattleWinBossPanel::OnClickVideo);
  eng::Transform* vt = video->transform();
  panel->mButtonVideo = video->gameObject();
  panel->mVideoButton = video;
  panel->mVideoText = ui::Label("Label", vt, {{0.5f, 0.5f}, {40, 0}, {360, 110}}, "Roll again", 52);
  panel->mVideoPlayIcon =
      ui::Image("PlayIcon", vt, {{0, 0.5f}, {70, 0}, {70, 70}}, eng::Color(1, 1, 1, 1), "arrow");
  panel->mVideoCoinIcon = ui::Image("StarIcon", vt, {{1, 0.5f}, {-60, 0}, {64, 64}}, kGold, "star");
  panel->mVideoPlayIcon->SetRaycastTarget(false);
  panel->mVideoCoinIcon->SetRaycastTarget(false);
  // Centred on the same point as the play icon and slightly larger, 80 against 70, so it covers
  // the icon's place.
  eng::Image* waiting =
      ui::Image("Waiting", vt, {{0, 0.5f}, {70, 0}, {80, 80}}, eng::Color(1, 1, 1, 0.8f), "circle");
  waiting->SetRaycastTarget(false);
  panel->mVideoWaitingCircle = waiting->gameObject();
  video->gameObject()->SetActive(false);
}

}  // namespace

// The panel component is created first because the roller and both buttons need a pointer to it.
BattleWinBossPanel* BuildBattleWinBossPanel(eng::Transform* canvas) {
  eng::RectTransform* root = ui::Stretch("BattleWinBossPanel", canvas);
  auto* panel = root->gameObject()->AddComponent<BattleWinBossPanel>();
  panel->mAnimator = root->gameObject()->AddComponent<eng::Animator>(CardController("BossWinPanel"));
  eng::RectTransform* card = Card(root->transform(), "BOSS DEFEATED", {{0.5f, 0.5f}, {0, 0}, {900, 1050}});
  // Replaces the card's own colour. Card must return an object that carries an Image, since the
  // result is used without a check.
  card->GetComponent<eng::Image>()->SetColor(eng::Color(0.30f, 0.18f, 0.40f, 0.96f));
  BossRoller* roller = BuildRoller(card->transform());
  // The link goes both ways: the panel holds the roller, and the roller holds the panel it belongs
  // to.
  roller->mBattleWinBossPanel = panel;
  panel->mBossRoller = roller;

  // Measured from the card's bottom edge, this button covers 60 to 200, the reroll offer 245 to
  // 375, and the roller starts at 435, so the three do not overlap.
  eng::Button* next =
      ui::Button("NextButton", card->transform(), {{0.5f, 0}, {0, 130}, {420, 140}}, "NEXT", kGreen, 72);
  OnClick(next, panel, &BattleWinBossPanel::OnClickNext);
  panel->mButtonNext = next->gameObject();
  next->gameObject()->SetActive(false);
  BuildRerollOffer(panel, card->transform());
  // The whole panel starts hidden. The two buttons were switched off on their own as well, so
  // showing the root leaves them hidden until each is switched on.
  root->gameObject()->SetActive(false);
  return panel;
}

}  // namespace gs::content::panels
