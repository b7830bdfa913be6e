// The smaller panels of the main screen: each a card with a title and the buttons that close or
// claim it. Their fuller art comes with each panel's own features.
#include <string>

#include "content/prefabs/panels/CardLook.h"
#include "content/prefabs/panels/EconomyPanels.h"
#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "content/prefabs/ui/TeamPictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/MainUI.h"
#include "game/rewards/BattleWinBossPanel.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/LevelUpSix.h"
#include "game/rewards/UnlockTeamPanel.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/StageInfoPanel.h"
#include "game/screens/WeekPanel.h"

namespace gs::content::panels {

namespace {

// Builds the small panels of the main screen: tutorial, unlock chart, six-star upgrades, daily and
// weekly rewards, rating, settings and shop. A panel gets a stretched root under the canvas, its
// component, one or more cards with their widgets, and click handlers that call the component's
// methods. The widgets the component needs later are stored in its fields, so the panel code can
// change them without searching the tree. BuildSmallPanels runs the builders and hands the
// finished, hidden panels to MainUI. The order of its calls also decides which panel lies over
// which.
const ui::Box kCardBox{{0.5f, 0.5f}, {0, 0}, {860, 900}};
const ui::Box kBottomButton{{0.5f, 0}, {0, 130}, {420, 140}};

// Common start for the panels with one standard card. It returns the component and passes the
// card's transform back through the out parameter, so that the caller can go on placing widgets. P
// appears in no parameter and has to be named in the call, as in Panel<ShopPanel>(...).
template <class P>
P* Panel(eng::Transform* canvas, const std::string& name, const std::string& title, eng::Transform** card) {
  eng::RectTransform* root = ui::Stretch(name, canvas);
  P* panel = root->gameObject()->AddComponent<P>();
  *card = Card(root->transform(), title, kCardBox)->transform();
  // The root is switched off here, before the caller adds its widgets. Children added later sit
  // under an inactive root and stay unseen until the panel is opened.
  root->gameObject()->SetActive(false);
  return panel;
}

// The box is anchored to the card's lower edge, so the button sits 130 above it on a 900 high card
// and on the 1580 high chart alike. P is deduced from both target and fn, and the two must agree:
// a handler that P merely inherits has the base class in its type and does not compile here.
template <class P>
eng::Button* BottomButton(eng::Transform* card, const std::string& name, const std::string& label, P* target,
                          void (P::*fn)()) {
  eng::Button* b = ui::Button(name, card, kBottomButton, label, kGreen, 64);
  OnClick(b, target, fn);
  return b;
}

// A team as the board shows it, drawn on a tutorial card: its icon and its star badge.
void TutorialTeam(eng::Transform* card, const std::string& name, eng::Vec2 at, float size, int stars) {
  ui::Image(name, card, {{0.5f, 0.5f}, at, {size, size}}, eng::Color(1, 1, 1, 1), TeamPictureName(101))
      ->SetRaycastTarget(false);
  // The badge offset grows with the picture while the badge stays 60 wide. For size 220 at (0,
  // 150) the badge lands at (-39.6, 13.6) and the number 60 to its right, at (20.4, 13.6).
  const eng::Vec2 badge = at + eng::Vec2(-size * 0.18f, -size * 0.62f);
  ui::Image(name + "Star", card, {{0.5f, 0.5f}, badge, {60, 60}}, kGold, "star")->SetRaycastTarget(false);
  ui::Label(name + "Stars", card, {{0.5f, 0.5f}, badge + eng::Vec2(60, 0), {70, 70}}, std::to_string(stars),
            54)
      ->SetRaycastTarget(false);
}

// What the page asks for, under its picture and clear of the picture's star badge.
void TutorialText(eng::Transform* card, const std::string& text) {
  // The box is 200 high around -135, so it reaches from -235 to -35. The lowest star number, on
  // the first page, ends at 13.6 - 35 = -21.4, just above it. A larger or lower picture needs this
  // checked again.
  ui::Label("HowTo", card, {{0.5f, 0.5f}, {0, -135}, {780, 200}}, text, 42)->SetRaycastTarget(false);
}

// Builds the tutorial as three page objects under one root. The OK button of page 1 calls
// OnClickHideCource1 and that of page 2 calls OnClickClose; moving between the pages is left to
// CoursePanel, which gets the page objects and both buttons.
void BuildCourse(eng::Transform* canvas, MainUI* main) {
  // The pictures must be ensured before TutorialTeam asks for them by name.
  EnsureTeamPictures();
  eng::RectTransform* root = ui::Stretch("CoursePanel", canvas);
  auto* course = root->gameObject()->AddComponent<CoursePanel>();
  // Each page brings its own shade: between the pages nothing blocks the screen.
  eng::RectTransform* page1 = ui::Stretch("Cource1", root->transform());
  eng::Transform* card1 = Card(page1->transform(), "Draw your first team", kCardBox)->transform();
  course->mCource1 = page1->gameObject();
  TutorialTeam(card1, "Team", {0, 150}, 220, 1);
  TutorialText(card1, "OK puts a new team on your grid.\nIt fights for you in the next battle.");
  course->mCource1Button = BottomButton(card1, "OkButton", "OK", course, &CoursePanel::OnClickHideCource1);
  eng::RectTransform* page2 = ui::Stretch("Cource2", root->transform());
  eng::Transform* card2 = Card(page2->transform(), "Merge equal teams", kCardBox)->transform();
  course->mCource2 = page2->gameObject();
  TutorialTeam(card2, "TeamA", {-280, 160}, 160, 1);
  ui::Label("Plus", card2, {{0.5f, 0.5f}, {-140, 160}, {100, 100}}, "+", 80, kGold)->SetRaycastTarget(false);
  TutorialTeam(card2, "TeamB", {0, 160}, 160, 1);
  ui::Label("Makes", card2, {{0.5f, 0.5f}, {140, 160}, {100, 100}}, "=", 80, kGold)->SetRaycastTarget(false);
  TutorialTeam(card2, "Merged", {290, 160}, 200, 2);
  TutorialText(card2, "Drag a team onto its twin:\nthe two merge, one star higher.");
  course->mCloseButton = BottomButton(card2, "CloseButton", "OK", course, &CoursePanel::OnClickClose);
  // The third page carries no card or button, but mCource3 still gets a real object that can be
  // switched on and off like the others.
  course->mCource3 = ui::Stretch("Cource3", root->transform())->gameObject();
  // Page 1 keeps its own active flag while pages 2 and 3 lose theirs. When the root is switched
  // on, the first page is therefore the one that shows.
  page2->gameObject()->SetActive(false);
  course->mCource3->SetActive(false);
  root->gameObject()->SetActive(false);
  main->mCoursePanel = course;
}

// The unlock chart: the newcomer on top, two columns of four entries (the seven kinds and the
// second chapter) and a ring the animator moves onto the newcomer's entry.
UnlockTeamPanel* BuildUnlockChart(eng::Transform* canvas) {
  eng::RectTransform* root = ui::Stretch("UnlockTeamPanel", canvas);
  auto* unlock = root->gameObject()->AddComponent<UnlockTeamPanel>();
  eng::Transform* card =
      Card(root->transform(), "TEAM UNLOCKED", {{0.5f, 0.5f}, {0, 0}, {980, 1580}})->transform();
  // The entry plates and the chapter picture are used by name further down, so they are ensured
  // first.
  EnsureChartPictures();
  unlock->mTeamIcon =
      ui::Image("TeamIcon", card, {{0.5f, 0.5f}, {0, 520}, {170, 170}}, eng::Color(1, 1, 1, 1));
  unlock->mTeamIcon->SetRaycastTarget(false);
  unlock->mCardClip = unlock->mTeamIcon->gameObject()->AddComponent<UnLockCardClip>();
  unlock->mTitleText = ui::Label("TeamText", card, {{0.5f, 0.5f}, {0, 390}, {700, 90}}, "", 64, kGold);
  unlock->mTeamFaceList = TeamFaces();

  // Maps an entry to its place, left to right and then down. The integer division gives the row:
  // entry 3 is column 1, row 1, at (230, 50), and entry 7 is column 1, row 3, at (230, -310).
  const auto entry_at = [](int entry) {
    return eng::Vec2(-230.0f + 460.0f * (entry % 2), 230.0f - 180.0f * (entry / 2));
  };
  // The ring rests on entry 0; each newcomer's state moves it onto that kind's entry.
  eng::Image* ring =
      ui::Image("NewcomerRing", card, {{0.5f, 0.5f}, entry_at(0), {450, 172}}, kGold, "rounded_rect");
  // The ring is made before the entries and so lies behind them. At 450 x 172 against their 420 x
  // 150 it shows as a gold rim, 15 wide at the sides and 11 at the top and bottom.
  ring->SetRaycastTarget(false);
  // The animator sits on the ring, not on the panel root, so its states move the ring and leave
  // the card alone.
  unlock->mAnimator = AddAnimator(ring->gameObject(), "UnlockChart");
  for (int entry = 0; entry <= UnlockTeamPanel::kChapterEntry; ++entry) {
    const bool chapter = entry == UnlockTeamPanel::kChapterEntry;
    // An entry stands for the one-star team of its kind: entry 0 gives 101 and entry 6 gives 701.
    // The chapter entry has no team, so its 0 must not reach TeamPictureName or TeamName; both
    // calls below test chapter first.
    const int team_id = chapter ? 0 : 100 * (entry + 1) + 1;
    eng::Image* mask =
        ui::Image("Entry" + std::to_string(entry), card, {{0.5f, 0.5f}, entry_at(entry), {420, 150}},
                  eng::Color(1, 1, 1, 1), kChartEntryPicture);
    mask->SetRaycastTarget(false);
    eng::Transform* mt = mask->transform();
    eng::Image* icon = ui::Image("Icon", mt, {{0, 0.5f}, {80, 0}, {116, 116}}, eng::Color(1, 1, 1, 1),
                                 chapter ? kChapterPicture : TeamPictureName(team_id));
    icon->SetRaycastTarget(false);
    const std::string name = chapter ? "Chapter 2" : TeamName(team_id);
    eng::Text* label = ui::Label("Name", mt, {{0, 0.5f}, {150, 0}, {250, 80}, {0, 0.5f}}, name, 46,
                                 eng::Color(1, 1, 1, 1), eng::TextAnchor::MiddleLeft);
    label->SetRaycastTarget(false);
    auto* outline = label->gameObject()->AddComponent<eng::Outline>();
    outline->SetEffectColor(eng::Color(0.55f, 0.3f, 0.05f, 1));
    outline->SetEffectDistance({3, -3});
    // These four lists grow together, so one index picks the plate, icon, name and outline of the
    // same entry. Adding to one of them alone would shift the rest.
    unlock->mTeamMaskList.push_back(mask);
    unlock->mTeamIconList.push_back(icon);
    unlock->mTeamNameList.push_back(label);
    unlock->mTeamNameOutlineList.push_back(outline);
    // The chapter entry gets no star, which makes mTeamStarList one shorter than the other lists.
    // The chapter comes last, so the indexes of the kinds still match; code that walks all the
    // entries must not use the chapter's index here.
    if (!chapter) {
      eng::Image* star =
          ui::Image("Star", mt, {{1, 1}, {-36, -34}, {46, 46}}, eng::Color(1, 1, 1, 1), "star");
      star->SetRaycastTarget(false);
      unlock->mTeamStarList.push_back(star);
    }
  }
  unlock->mBackButton = BottomButton(card, "BackButton", "OK", unlock, &UnlockTeamPanel::OnClickBack);
  root->gameObject()->SetActive(false);
  return unlock;
}

// One row per kind: the five-star picture, an arrow, the six-star picture (each with its dark
// cover), the price with the level line under it, and the upgrade button with its video icon.
LevelUpItem* BuildLevelUpRow(eng::Transform* card, int kind, float y) {
  eng::RectTransform* row =
      ui::Node("LevelUpItem" + std::to_string(kind), card, {{0.5f, 0.5f}, {0, y}, {940, 160}});
  auto* item = row->gameObject()->AddComponent<LevelUpItem>();
  eng::Transform* rt = row->transform();
  eng::Image* plate =
      ui::Image("Plate", rt, {{0.5f, 0.5f}, {0, 0}, {940, 150}}, eng::Color(1, 1, 1, 1), kChartEntryPicture);
  plate->SetRaycastTarget(false);
  // The badges are ordered by star count from one, so star 5 is read at index 4 and star 6 at
  // index 5. The list needs at least six entries for this row.
  const std::vector<UiSprite> stars = StarBadges();
  // Draws one team picture with its badge and number, then a dark circle over it, and returns only
  // the circle's object, which the item keeps to show or hide. The circle is a sibling made after
  // the icon, so it covers the badge as well. Both pictures use the same team, 301 for kind 3, and
  // differ only in the badge.
  const auto picture = [&](const char* name, float x, int star) {
    eng::Image* icon = ui::Image(name, rt, {{0.5f, 0.5f}, {x, 0}, {116, 116}}, eng::Color(1, 1, 1, 1),
                                 TeamPictureName(kind * 100 + 1));
    icon->SetRaycastTarget(false);
    eng::Image* badge =
        ui::Image("Star", icon->transform(), {{1, 1}, {-8, -8}, {50, 50}}, eng::Color(1, 1, 1, 1));
    stars[static_cast<size_t>(star - 1)].ApplyTo(badge);
    badge->SetRaycastTarget(false);
    ui::Label("Stars", badge->transform(), {{0.5f, 0.5f}, {0, -2}, {50, 50}}, std::to_string(star), 28,
              eng::Color(0.1f, 0.1f, 0.1f, 1))
        ->SetRaycastTarget(false);
    eng::Image* cover =
        ui::Image("Black", rt, {{0.5f, 0.5f}, {x, 0}, {124, 124}}, eng::Color(0, 0, 0, 0.7f), "circle");
    cover->SetRaycastTarget(false);
    return cover->gameObject();
  };
  item->mBlack_Five = picture("Five", -390, 5);
  ui::Image("Arrow", rt, {{0.5f, 0.5f}, {-290, 0}, {54, 54}}, kGold, "arrow")->SetRaycastTarget(false);
  item->mBlack_Six = picture("Six", -190, 6);
  ui::Image("Coin", rt, {{0.5f, 0.5f}, {-80, 22}, {50, 50}}, kGold, "coin")->SetRaycastTarget(false);
  item->mMoney = ui::Label("Money", rt, {{0.5f, 0.5f}, {-45, 22}, {210, 64}, {0, 0.5f}}, "0", 46,
                           eng::Color(1, 1, 1, 1), eng::TextAnchor::MiddleLeft);
  item->UnlockSixText = ui::Label("UnlockSixText", rt, {{0.5f, 0.5f}, {40, -40}, {280, 44}}, "", 28,
                                  eng::Color(0.8f, 0.85f, 0.95f, 1));
  for (eng::Text* t : {item->mMoney.Get(), item->UnlockSixText.Get()}) t->SetRaycastTarget(false);
  // The built-in caption stays empty because the button has its own label below, moved 28 to the
  // right to leave room for the video icon at the left edge.
  eng::Button* up = ui::Button("UpgradeButton", rt, {{0.5f, 0.5f}, {320, 0}, {260, 112}}, "", kGreen);
  OnClick(up, item, &LevelUpItem::OnClick);
  ui::Label("Label", up->transform(), {{0.5f, 0.5f}, {28, 0}, {180, 100}}, "6*", 56)->SetRaycastTarget(false);
  item->mPlayVideoImage =
      ui::Image("PlayIcon", up->transform(), {{0, 0.5f}, {52, 0}, {56, 56}}, eng::Color(1, 1, 1, 1), "arrow");
  item->mPlayVideoImage->SetRaycastTarget(false);
  // The waiting circle takes the same spot as the play icon and is slightly larger, 66 against 56.
  // Both start active here; which one shows is up to LevelUpItem.
  eng::Image* waiting = ui::Image("Waiting", up->transform(), {{0, 0.5f}, {52, 0}, {66, 66}},
                                  eng::Color(1, 1, 1, 0.8f), "circle");
  waiting->SetRaycastTarget(false);
  item->mWaitingVideo = waiting->gameObject();
  item->mButton = up;
  // The row starts locked, with "0" as its price. Enabling the button is left to code that knows
  // the real price and level.
  up->SetInteractable(false);
  item->mAnimator = AddAnimator(up->gameObject(), "LevelUpItem");
  return item;
}

LevelUpSix* BuildLevelUpSix(eng::Transform* canvas) {
  eng::RectTransform* root = ui::Stretch("LevelUpSix", canvas);
  auto* six = root->gameObject()->AddComponent<LevelUpSix>();
  eng::Transform* card =
      Card(root->transform(), "SIX STARS", {{0.5f, 0.5f}, {0, 0}, {1000, 1640}})->transform();
  EnsureTeamPictures();
  EnsureChartPictures();
  six->mLevelUpItem.emplace_back();  // entry 0 is not used
  // With the empty entry in front, mLevelUpItem[kind] is the row of that kind, and code that walks
  // the list must skip index 0. The rows are 168 apart: kind 1 sits at y 432 and kind 7 at -576,
  // and a 160 high row leaves a gap of 8.
  for (int kind = 1; kind <= 7; ++kind)
    six->mLevelUpItem.push_back(BuildLevelUpRow(card, kind, 600.0f - 168.0f * kind));
  six->mCloseButton = ui::Button("CloseButton", card, {{0.5f, 0}, {0, 110}, {420, 130}}, "CLOSE", kGreen, 64);
  OnClick(six->mCloseButton.Get(), six, &LevelUpSix::OnClickClose);
  root->gameObject()->SetActive(false);
  return six;
}

RateGamePanel* BuildRateGame(eng::Transform* canvas) {
  eng::Transform* card = nullptr;
  auto* rate = Panel<RateGamePanel>(canvas, "RateGamePanel", "RATE US", &card);
  rate->mAnimator = AddAnimator(rate->gameObject(), "SmallPanel");
  ui::Label("Question", card, {{0.5f, 0.5f}, {0, 170}, {760, 200}},
            "Enjoying the battles?\nTap a star to rate us.", 52);
  // The stars stand 150 apart from -300 to 300. Index i in both lists belongs to star i + 1, so
  // the first star reports 1 and the last 5.
  for (int i = 0; i < 5; ++i) {
    eng::Image* star =
        ui::Image("Star" + std::to_string(i + 1), card, {{0.5f, 0.5f}, {-300.0f + 150 * i, -20}, {130, 130}},
                  rate->mStarNormal.color, "star");
    eng::Button* b = star->gameObject()->AddComponent<eng::Button>();
    eng::Ref<RateGamePanel> ref(rate);
    // The listener outlives this loop, so it copies i and a Ref instead of keeping references to
    // locals. It asks the Ref for the panel at each tap and does nothing when that gives null.
    b->onClick().AddListener([ref, i] {
      if (RateGamePanel* r = ref.Get()) r->OnClickStar(i + 1);
    });
    rate->mStarList.push_back(star);
    rate->mStarButtons.push_back(b);
  }
  rate->mBackButton = BottomButton(card, "BackButton", "LATER", rate, &RateGamePanel::OnClickBack);
  return rate;
}

SettingPanel* BuildSetting(eng::Transform* canvas) {
  eng::Transform* card = nullptr;
  auto* setting = Panel<SettingPanel>(canvas, "SettingPanel", "SETTINGS", &card);
  setting->mAnimator = AddAnimator(setting->gameObject(), "SmallPanel");
  eng::Button* sound =
      ui::Button("SoundButton", card, {{0.5f, 0.5f}, {0, 190}, {600, 140}}, "Sound: ON", kGreen, 56);
  OnClick(sound, setting, &SettingPanel::OnClickSound);
  setting->mAudioButton = sound;
  // The icon is the image on the button's own object, so changing mAudioIcon changes the whole
  // button's look.
  setting->mAudioIcon = sound->GetComponent<eng::Image>();
  // The lookup relies on ui::Button naming its caption child "Text", and the result is used
  // without a check. The vibration button and the shop's video button depend on the same name.
  setting->mAudioText = sound->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>();
  eng::Button* vibrate =
      ui::Button("VibrateButton", card, {{0.5f, 0.5f}, {0, 20}, {600, 140}}, "Vibration: ON", kGreen, 56);
  OnClick(vibrate, setting, &SettingPanel::OnClickVibrate);
  setting->mVibrateButton = vibrate;
  setting->mVibrateIcon = vibrate->GetComponent<eng::Image>();
  setting->mVibrateText = vibrate->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>();
  setting->mVersion =
      ui::Label("Version", card, {{0.5f, 0.5f}, {0, -140}, {600, 70}}, "", 40, eng::Color(1, 1, 1, 0.7f));
  // The hidden developer button: an invisible box over the version caption.
  eng::Image* hidden =
      ui::Image("ADTestButton", card, {{0.5f, 0.5f}, {0, -140}, {420, 90}}, eng::Color(0, 0, 0, 0));
  // Unlike the decorations, this image keeps its raycast flag, because it is the area that
  // receives the tap. It is made after the caption and therefore lies over it.
  eng::Button* test = hidden->gameObject()->AddComponent<eng::Button>();
  OnClick(test, setting, &SettingPanel::OnClickADTest);
  setting->mADTestButton = test;
  setting->mBackButton = BottomButton(card, "BackButton", "BACK", setting, &SettingPanel::OnClickBack);
  return setting;
}

}  // namespace

void BuildSmallPanels(eng::Transform* canvas, MainUI* main) {
  // Each Panel call overwrites this one pointer. The widgets of a panel must all be placed before
  // the next Panel call, or they end up on the wrong card.
  eng::Transform* card = nullptr;

  main->mStageInfoPanel = BuildStageMap(canvas);

  main->mBattleWinBossPanel = BuildBattleWinBossPanel(canvas);
  // Under the cards and reward panels: the first start's weekly team card comes over the tutorial,
  // whose second page waits for the card to go.
  BuildCourse(canvas, main);
  main->mGetTeamPanel = BuildGetTeamPanel(canvas);

  main->mUnlockTeamPanel = BuildUnlockChart(canvas);

  auto* daily = Panel<DailyPanel>(canvas, "DailyPanel", "DAILY REWARD", &card);
  ui::Image("CoinIcon", card, {{0.5f, 0.5f}, {-230, 170}, {110, 110}}, kGold, "coin")
      ->SetRaycastTarget(false);
  // The amount is plain text and is not passed to DailyPanel. If the granted reward changes, this
  // caption and the team line below have to be changed by hand.
  ui::Label("Reward", card, {{0.5f, 0.5f}, {40, 170}, {460, 120}}, "10000", 90, kGold);
  ui::Image("TeamIcon", card, {{0.5f, 0.5f}, {-260, 20}, {110, 110}}, kBlue, "star")->SetRaycastTarget(false);
  ui::Label("Team", card, {{0.5f, 0.5f}, {40, 20}, {460, 120}}, "+ a 3-star team", 56);
  eng::Button* compensation = ui::Button("CompensationButton", card, {{0.5f, 0.5f}, {0, -130}, {660, 110}},
                                         "Compensation: a 6-star team", kOrange, 38);
  OnClick(compensation, daily, &DailyPanel::OnCompensationClaimClick);
  daily->mCompensationButton = compensation;
  daily->mClaimButton = BottomButton(card, "ClaimButton", "CLAIM", daily, &DailyPanel::OnClickClaim);
  main->mDailyPanel = daily;

  auto* week = Panel<WeekPanel>(canvas, "WeekPanel", "WEEKLY REWARD", &card);
  ui::Image("TeamIcon", card, {{0.5f, 0.5f}, {-260, 100}, {110, 110}}, eng::Color(0.9f, 0.2f, 0.2f, 1),
            "star")
      ->SetRaycastTarget(false);
  ui::Label("Team", card, {{0.5f, 0.5f}, {40, 100}, {460, 160}}, "A 6-star soldier\nevery week", 56);
  week->mClaimButton = BottomButton(card, "ClaimButton", "CLAIM", week, &WeekPanel::OnClickClaim);
  main->mWeekPanel = week;

  main->mLevelUpSix = BuildLevelUpSix(canvas);

  main->mRateGamePanel = BuildRateGame(canvas);
  main->mSettingPanel = BuildSetting(canvas);

  auto* shop = Panel<ShopPanel>(canvas, "ShopPanel", "SHOP", &card);
  shop->mAnimator = AddAnimator(shop->gameObject(), "SmallPanel");
  shop->mBackButton = BottomButton(card, "BackButton", "BACK", shop, &ShopPanel::OnClickBack);
  ui::Label("Offer", card, {{0.5f, 0.5f}, {0, 170}, {760, 160}}, "Watch a video\nfor a free team", 56);
  eng::Button* free =
      ui::Button("FreeVideoPackButton", card, {{0.5f, 0.5f}, {0, -10}, {620, 140}}, "Free team", kOrange, 52);
  // The offer starts locked, and enabling it is left to later code.
  free->SetInteractable(false);
  OnClick(free, shop, &ShopPanel::OnClickVideo);
  eng::Image* play = ui::Image("PlayIcon", free->transform(), {{0, 0.5f}, {60, 0}, {64, 64}},
                               eng::Color(1, 1, 1, 1), "arrow");
  play->SetRaycastTarget(false);
  eng::Image* waiting = ui::Image("Waiting", free->transform(), {{0, 0.5f}, {60, 0}, {72, 72}},
                                  eng::Color(1, 1, 1, 0.8f), "circle");
  waiting->SetRaycastTarget(false);
  shop->mVideoPlayIcon = play;
  shop->mVideoText = free->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>();
  // The caption right of the icon, whatever its length.
  if (eng::RectTransform* caption = eng::RectTransform::Of(shop->mVideoText->gameObject())) {
    // Measured from the button's centre, the caption runs from 50 - 250 = -200 to 300, inside the
    // 620 wide button. The waiting circle ends at -310 + 60 + 36 = -214, which leaves 14 between
    // them.
    caption->SetAnchoredPosition({50, 0});
    caption->SetSizeDelta({500, 140});
  }
  shop->mVideoWaitingCircle = waiting->gameObject();
  shop->mFreeVideoPackButton = free;
  main->mShopPanel = shop;
}

}  // namespace gs::content::panels
