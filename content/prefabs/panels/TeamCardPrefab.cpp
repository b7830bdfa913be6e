// The new team card: a shaded screen with a card in the middle that flips from its back to the
// team's face (picture, name, stars), the claim button under it and the reroll offer below that.
#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/prefabs/enemies/FormationData.h"
#include "content/prefabs/panels/CardLook.h"
#include "content/prefabs/panels/EconomyPanels.h"
#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "content/prefabs/ui/TeamPictures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/TeamId.h"
#include "game/rewards/GetTeamPanel.h"

namespace gs::content::panels {

namespace {

// Builds the new team card panel and supplies two things it draws on: the list of team faces and
// the animator controllers read from cards.json. The JSON is parsed on first use and kept, and
// CardController keeps each controller it has built, so later panels share them. BuildGetTeamPanel
// puts the card, its face and the buttons together, fills the GetTeamPanel fields and leaves the
// panel hidden. The controller cache has no lock, so the builders belong on one thread.
const nlohmann::json& CardsJson() {
  static const nlohmann::json doc = ReadAnimJson("cards.json");
  return doc;
}

const eng::Color kCardBack[3] = {eng::Color(0.18f, 0.30f, 0.62f, 1), eng::Color(0.40f, 0.22f, 0.58f, 1),
                                 eng::Color(0.58f, 0.38f, 0.10f, 1)};
// Entry i belongs with kCardBack[i]. The builder copies both tables in one loop of three, so a new
// look needs a colour in each table and a higher loop limit.
const eng::Color kCardFront[3] = {eng::Color(0.82f, 0.86f, 0.94f, 1), eng::Color(0.86f, 0.78f, 0.95f, 1),
                                  eng::Color(1.00f, 0.90f, 0.60f, 1)};

// Adds the reroll button to the panel root, not to the card, so it stays still while the card
// turns. It spans 355 to 485 above the screen's lower edge, clear of the claim button, which ends
// at 305.
void BuildRerollOffer(GetTeamPanel* panel, eng::Transform* root) {
  eng::Button* video = ui::Button("RerollButton", root, {{0.5f, 0}, {0, 420}, {600, 130}}, "", kOrange);
  OnClick(video, panel, &GetTeamPanel::OnClickReroll);
  eng::Transform* vt = video->transform();
  panel->mReRollButton = video->gameObject();
  panel->mVideoButton = video;
  panel->mVideoText = ui::Label("Label", vt, {{0.5f, 0.5f}, {30, 0}, {400, 110}}, "Other kind", 52);
  panel->mVideoPlayIcon =
      ui::Image("PlayIcon", vt, {{0, 0.5f}, {70, 0}, {70, 70}}, eng::Color(1, 1, 1, 1), "arrow");
  panel->mVideoCoinIcon =
      ui::Image("DiceIcon", vt, {{1, 0.5f}, {-60, 0}, {64, 64}}, eng::Color(1, 1, 1, 1), "star");
  panel->mVideoPlayIcon->SetRaycastTarget(false);
  panel->mVideoCoinIcon->SetRaycastTarget(false);
  panel->mVideoWaitingCircle =
      ui::Image("Waiting", vt, {{0, 0.5f}, {70, 0}, {80, 80}}, eng::Color(1, 1, 1, 0.8f), "circle")
          ->gameObject();
  // The field keeps the game object, not the image, so the image has to be fetched again to let
  // taps through to the button.
  panel->mVideoWaitingCircle->GetComponent<eng::Image>()->SetRaycastTarget(false);
  // The offer stays hidden even when the panel opens, until mReRollButton is switched on.
  video->gameObject()->SetActive(false);
}

}  // namespace

// Makes one face per roster entry, in roster order, with three picture variants: the first two are
// the same and the third has a warm tint. The list is returned by value, so the card and the
// unlock chart each hold their own.
std::vector<TeamCardFace> TeamFaces() {
  EnsureTeamPictures();
  std::vector<TeamCardFace> faces;
  for (const auto& [id, entry] : Formations().mRoster) {
    const std::string picture = TeamPictureName(id);
    const eng::Color white(1, 1, 1, 1), warm(1, 0.95f, 0.8f, 1);
    faces.push_back({id, entry.mName, {{picture, white}, {picture, white}, {picture, warm}}});
  }
  return faces;
}

// Returns the named controller, building it on the first request. A failed build throws before
// anything is stored, so the next call tries again. Callers share one const object and must not
// expect a private copy.
std::shared_ptr<const eng::AnimatorController> CardController(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const eng::AnimatorController>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const nlohmann::json& doc = CardsJson();
  // The document is const, and reading a missing key from const JSON with [] is undefined, so the
  // name has to be checked first.
  if (!doc.contains(name)) throw std::runtime_error("anim/cards.json: no controller '" + name + "'");
  try {
    auto controller =
        std::make_shared<const eng::AnimatorController>(eng::AnimatorController::FromJson(doc[name]));
    cache[name] = controller;
    return controller;
  } catch (const eng::AnimatorDataError& e) {
    // Puts the file and controller name in front of the parser's own message, so that a bad entry
    // can be found in the data.
    throw std::runtime_error("anim/cards.json: " + name + "." + e.what());
  }
}

GetTeamPanel* BuildGetTeamPanel(eng::Transform* canvas) {
  eng::RectTransform* root = ui::Stretch("GetTeamPanel", canvas);
  auto* panel = root->gameObject()->AddComponent<GetTeamPanel>();
  eng::Transform* t = root->transform();
  ui::FullImage("Shade", t, kShade);
  ui::Label("Title", t, {{0.5f, 0.5f}, {0, 620}, {900, 130}}, "NEW TEAM", 84, kGold);

  eng::Image* card = ui::Image("Card", t, {{0.5f, 0.5f}, {0, 60}, {640, 900}}, kCardBack[0], "rounded_rect");
  panel->mCardBgImage = card;
  // The animator sits on the card, so the face, as its child, turns with it, while the title, the
  // shade and the buttons under the root do not.
  panel->mAnimator = card->gameObject()->AddComponent<eng::Animator>(CardController("TeamCard"));
  for (int i = 0; i < 3; ++i) {
    panel->mCarBgSprite.push_back({"rounded_rect", kCardBack[i]});
    panel->mCarFrontSprite.push_back({"rounded_rect", kCardFront[i]});
  }
  // Needs the loop above to have run, since front() on an empty list is undefined.
  panel->mCardFrontSprite = panel->mCarFrontSprite.front();

  // Everything on the front hangs under this one object, so switching mCardFace shows or hides
  // picture, name and stars together.
  eng::RectTransform* face = ui::Stretch("Face", card->transform());
  eng::Transform* ft = face->transform();
  panel->mCardFace = face->gameObject();
  panel->mTeamIcon = ui::Image("TeamIcon", ft, {{0.5f, 0.5f}, {0, 130}, {380, 380}}, KindColor(1), "circle");
  panel->mTeamIcon->SetRaycastTarget(false);
  const eng::Color ink(0.12f, 0.12f, 0.2f, 1);
  panel->mTeamText = ui::Label("TeamText", ft, {{0.5f, 0.5f}, {0, -160}, {600, 120}}, "", 80, ink);
  panel->mTeamLevelText = ui::Label("TeamLevelText", ft, {{0.5f, 0.5f}, {0, -280}, {600, 100}}, "", 60, ink);
  panel->mTeamLevelImage = ui::Image("TeamLevelImage", ft, {{1, 1}, {-80, -80}, {110, 110}}, kGold, "star");
  panel->mTeamLevelImage->SetRaycastTarget(false);
  // Up to seven stars in a row under the level text, centred on the ones shown.
  eng::RectTransform* strip = ui::Node("StarStrip", ft, {{0.5f, 0.5f}, {0, -370}, {600, 70}});
  auto* row = strip->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  row->SetSpacing(8);
  row->SetChildAlignment(eng::TextAnchor::MiddleCenter);
  // Without forced expansion the stars keep their spacing and are not spread over the strip. All
  // seven take 7 * 64 + 6 * 8 = 496 of its 600.
  row->SetChildForceExpand(false, false);
  for (int i = 0; i < 7; ++i) {
    eng::Image* star = ui::Image(fmt::format("Star{}", i + 1), strip->transform(),
                                 {{0.5f, 0.5f}, {0, 0}, {64, 64}}, kGold, "star");
    star->SetRaycastTarget(false);
    panel->mStarStrip.emplace_back(star);
  }
  panel->mTeamLevelSprite = StarBadges();
  panel->mTeamCardList = TeamFaces();

  eng::Button* claim = ui::Button("ClaimButton", t, {{0.5f, 0}, {0, 230}, {460, 150}}, "CLAIM", kGreen, 72);
  OnClick(claim, panel, &GetTeamPanel::OnClickGet);
  panel->mClaimButton = claim->gameObject();
  BuildRerollOffer(panel, t);
  root->gameObject()->SetActive(false);
  return panel;
}

}  // namespace gs::content::panels
