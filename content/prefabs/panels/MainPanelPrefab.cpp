// The main panel: coins and level on top, the six-star, speed, settings and shop buttons on the
// right, the direction indicator and the start button at the bottom. The panel's own rect takes
// no touches, so the grid behind it keeps its drags.
#include "content/prefabs/panels/CardLook.h"
#include "content/prefabs/panels/EconomyPanels.h"
#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "content/prefabs/ui/TeamPictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/MainUI.h"
#include "game/screens/GridFunctionItem.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoArea.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/MainUIDirectionArrow.h"
#include "game/screens/RecycleCardItem.h"
#include "game/services/VideoOfferButton.h"

namespace gs::content::panels {

namespace {

// Builds the track, its two limit marks and the moving mark, and hands the three marks' rects to
// the component. The area is 760 wide and each limit sits 20 in from its end, so the limits are
// centred 360 either side of the middle, just where the 720 wide track ends.
MainUIDirectionArrow* BuildDirectionArrow(eng::Transform* root) {
  eng::RectTransform* area = ui::Node("DirectionArrow", root, {{0.5f, 0}, {0, 380}, {760, 60}});
  auto* arrow = area->gameObject()->AddComponent<MainUIDirectionArrow>();
  eng::Image* track = ui::Image("Track", area->transform(), {{0.5f, 0.5f}, {0, 0}, {720, 14}},
                                eng::Color(1, 1, 1, 0.5f), "rounded_rect");
  track->SetRaycastTarget(false);
  eng::Image* left = ui::Image("Limit0", area->transform(), {{0, 0.5f}, {20, 0}, {16, 50}}, kOrange);
  eng::Image* right = ui::Image("Limit1", area->transform(), {{1, 0.5f}, {-20, 0}, {16, 50}}, kOrange);
  eng::Image* mark = ui::Image("Mark", area->transform(), {{0.5f, 0.5f}, {0, 0}, {44, 44}}, kGold, "circle");
  // Images are switched off as touch targets one by one, since the area above them has no graphic
  // of its own here.
  for (eng::Image* img : {left, right, mark}) img->SetRaycastTarget(false);
  arrow->mLimitRect0 = left->rectTransform();
  arrow->mLimitRect1 = right->rectTransform();
  arrow->mArrowRect = mark->rectTransform();
  area->gameObject()->SetActive(false);  // shown once the first battle is built
  return arrow;
}

// Nothing of the trash or the card takes the pointer: the board keeps its drags under them.
template <class G>
G* Passive(G* graphic) {
  // Returning the same pointer with its own type lets a call wrap ui::Image or ui::Label in place
  // and still assign the result to a field.
  graphic->SetRaycastTarget(false);
  return graphic;
}

// The trash (a bin on a green disc, its drop area the disc) and the refusal sign in its place for
// teams above one star, left of the board's top; both hidden until a team is dragged.
void BuildTrash(MainPanel* panel, eng::Transform* root) {
  // One box serves both signs, so the refusal sign takes exactly the place of the bin when they
  // are swapped.
  const ui::Box spot{{0, 1}, {150, -720}, {220, 220}};
  eng::Image* can =
      Passive(ui::Image("TrashCan", root, spot, eng::Color(0.18f, 0.62f, 0.32f, 0.95f), "circle"));
  eng::Transform* ct = can->transform();
  const eng::Color bin(0.92f, 0.95f, 0.92f, 1);
  Passive(ui::Image("Lid", ct, {{0.5f, 0.5f}, {0, 52}, {120, 18}}, bin, "rounded_rect"));
  Passive(ui::Image("Handle", ct, {{0.5f, 0.5f}, {0, 66}, {40, 14}}, bin, "rounded_rect"));
  eng::Image* body = Passive(ui::Image("Body", ct, {{0.5f, 0.5f}, {0, -10}, {96, 110}}, bin, "rounded_rect"));
  // The slots have the green of the disc and so look like cuts through the bin. They are 10 wide
  // and 24 apart, which leaves 14 of the body between them.
  for (float x : {-24.0f, 0.0f, 24.0f})
    Passive(ui::Image("Slot", body->transform(), {{0.5f, 0.5f}, {x, 0}, {10, 80}},
                      eng::Color(0.18f, 0.62f, 0.32f, 1), "rounded_rect"));
  // Only the bin gets a GridFunctionItem and an entry in the panel's list; the refusal sign is a
  // picture and adds no drop area.
  auto* item = can->gameObject()->AddComponent<GridFunctionItem>();
  item->mRect = can->rectTransform();
  panel->mGridFunctionItem.push_back(item);
  panel->mTrash_Can = can->gameObject();

  eng::Image* no =
      Passive(ui::Image("TrashNot", root, spot, eng::Color(0.85f, 0.18f, 0.18f, 0.95f), "circle"));
  Passive(ui::Image("Inner", no->transform(), {{0.5f, 0.5f}, {0, 0}, {170, 170}},
                    eng::Color(0.25f, 0.1f, 0.1f, 1), "circle"));
  Passive(ui::Image("Bar", no->transform(), {{0.5f, 0.5f}, {0, 0}, {150, 36}},
                    eng::Color(0.85f, 0.18f, 0.18f, 1), "rounded_rect"));
  panel->mTrash_Not = no->gameObject();
  // Both are hidden through the panel's fields, so those have to be assigned first.
  panel->mTrash_Can->SetActive(false);
  panel->mTrash_Not->SetActive(false);
}

// The card of the dragged team that follows the pointer off the board.
void BuildRecycleCard(MainPanel* panel, eng::Transform* root) {
  // The holder fills the panel and is the object switched on and off, while the face inside it is
  // handed over as the rect to move. Keeping the two apart lets the card travel without shifting
  // the full-size holder.
  eng::RectTransform* holder = ui::Stretch("RecycleCard", root);
  auto* card = holder->gameObject()->AddComponent<RecycleCardItem>();
  eng::Image* face = Passive(ui::Image("Card", holder->transform(), {{0.5f, 0.5f}, {0, 0}, {220, 290}},
                                       eng::Color(0.12f, 0.16f, 0.28f, 0.92f), "rounded_rect"));
  eng::Transform* ft = face->transform();
  card->mCard_Icon =
      Passive(ui::Image("Icon", ft, {{0.5f, 1}, {0, -90}, {150, 150}}, eng::Color(1, 1, 1, 1)));
  card->mCard_Start = Passive(ui::Image("Stars", ft, {{1, 1}, {-34, -34}, {56, 56}}, kGold, "star"));
  card->mCard_Name = Passive(ui::Label("Name", ft, {{0.5f, 0}, {0, 50}, {210, 60}}, "", 40));
  EnsureTeamPictures();
  // Picture ids run 101, 201 and so on to 701, and the entry for a kind lands at index kind - 1:
  // kind 3 asks for 301 and is stored at index 2.
  for (int kind = 1; kind <= 7; ++kind)
    card->mAllTema.push_back({TeamPictureName(kind * 100 + 1), {1, 1, 1, 1}});
  // The badges are in star order from index 0, so star level 4 is entry 3.
  card->mAllStart = StarBadges();
  card->mRecycle = holder->gameObject();
  card->mRecycleTransform = face->rectTransform();
  panel->mRecycleCardItem = card;
  holder->gameObject()->SetActive(false);
}

}  // namespace

// Creates the panel component first, because the helpers below write their parts into its fields,
// then adds the widgets under the panel's root. Unlike the win, lose and battle panels, the root
// is not switched off at the end; only single parts such as the six-star button, the trash and the
// dragged card start hidden.
MainPanel* BuildMainPanel(eng::Transform* canvas) {
  eng::RectTransform* root = ui::Stretch("MainPanel", canvas);
  auto* panel = root->gameObject()->AddComponent<MainPanel>();
  eng::Transform* t = root->transform();

  eng::Image* coins = ui::Image("Coins", t, {{0, 1}, {40, -60}, {420, 100}, {0, 1}}, kShade, "rounded_rect");
  ui::Image("CoinIcon", coins->transform(), {{0, 0.5f}, {55, 0}, {76, 76}}, kGold, "coin")
      ->SetRaycastTarget(false);
  panel->mMoneyText = ui::Label("MoneyText", coins->transform(), {{0, 0.5f}, {110, 0}, {300, 90}, {0, 0.5f}},
                                "0", 60, eng::Color(1, 1, 1, 1), eng::TextAnchor::MiddleLeft);
  // The backing image would otherwise take touches across its whole 420 by 100 area.
  coins->SetRaycastTarget(false);
  panel->mLevelText = ui::Label("LevelText", t, {{0.5f, 1}, {0, -200}, {600, 110}}, "Level 1", 80);

  // The draw pips sit under the level text, not on it.
  eng::GameObject* draw_card = ui::Node("DrawCard", t, {{0.5f, 1}, {0, -290}, {300, 50}})->gameObject();
  eng::GameObject* draw_icon = ui::Node("DrawIcon", t, {{0.5f, 1}, {-180, -290}, {50, 50}})->gameObject();
  eng::GameObject* draw_plain =
      ui::Node("DrawIconNoProgress", t, {{0.5f, 1}, {-180, -290}, {50, 50}})->gameObject();
  // Stored before BuildBuyItems runs further down, since that call puts the draw pips into the
  // panel's draw-progress display.
  panel->mDrawCard = draw_card;
  panel->mDrawIcon = draw_icon;
  panel->mDrawIconNoProgress = draw_plain;

  // The right-hand column steps down by 150 from y = -110: settings, shop at -260, speed at -410
  // and six-star at -560. With buttons 130 high that leaves 20 between them, so a new button has
  // to keep the step.
  eng::Button* setting = ui::Button("SettingButton", t, {{1, 1}, {-90, -110}, {130, 130}}, "=", kBlue, 70);
  OnClick(setting, panel, &MainPanel::OnClickSetting);
  eng::Button* shop = ui::Button("ShopButton", t, {{1, 1}, {-90, -260}, {130, 130}}, "$", kGreen, 70);
  OnClick(shop, panel, &MainPanel::OnClickShop);

  eng::Button* speed = ui::Button("SpeedButton", t, {{1, 1}, {-90, -410}, {130, 130}}, "x2", kOrange, 56);
  OnClick(speed, panel, &MainPanel::SwitchSpeed);
  panel->m2XSpeed = speed->gameObject();
  panel->m2XSpeedImage = speed->GetComponent<eng::Image>();
  // Takes the label that ui::Button created, by its child name "Text"; the offer button below
  // depends on the same name.
  panel->m2XSpeedText = speed->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>();
  // Both speeds use one sprite name, so the sprite alone does not tell them apart.
  panel->m1XSpeed_Sprite = panel->m2XSpeed_Sprite = "rounded_rect";
  // Comes after the button, image, label and sprite names are set, so the first refresh finds them
  // all wired.
  panel->ShowSpeedState();

  eng::Button* six = ui::Button("UnLockSixButton", t, {{1, 1}, {-90, -560}, {130, 130}}, "6*", kGold, 56);
  OnClick(six, panel, &MainPanel::OpenLevelUpSixPanel);
  panel->mUnLockSixBtn = six->gameObject();
  panel->mLevelUpSixAni = AddAnimator(six->gameObject(), "Attention");
  // The click handler and the animator are attached before hiding, so showing the button later
  // needs no more wiring.
  six->gameObject()->SetActive(false);

  // Sits on the panel's own root object and adds no node.
  auto* area = root->gameObject()->AddComponent<MainPanelVideoArea>();
  panel->mMainPanelVideoArea = area;
  eng::Button* perfect =
      ui::Button("PerfectButton", t, {{0, 0}, {170, 380}, {260, 120}}, "Perfect", kOrange, 48);
  OnClick(perfect, panel, &MainPanel::PrefectBtn);
  eng::Image* play = ui::Image("PlayIcon", perfect->transform(), {{0, 0.5f}, {36, 0}, {44, 44}},
                               eng::Color(1, 1, 1, 1), "arrow");
  play->SetRaycastTarget(false);
  // Centred on the same point as the play icon and slightly larger, 52 against 44, so the two
  // share one place on the button.
  eng::Image* waiting = ui::Image("Waiting", perfect->transform(), {{0, 0.5f}, {36, 0}, {52, 52}},
                                  eng::Color(1, 1, 1, 0.8f), "circle");
  waiting->SetRaycastTarget(false);
  auto* offer = perfect->gameObject()->AddComponent<VideoOfferButton>();
  // The label and the play icon go into the tinted list; the waiting circle is kept out of it and
  // handed over as an object of its own.
  offer->mTinted = {perfect->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>(), play};
  offer->mWaitingCircle = waiting->gameObject();
  panel->mPrefectBtn = perfect->gameObject();
  perfect->gameObject()->SetActive(false);

  BuildTrash(panel, t);

  panel->mMainUIChapterArea = BuildChapterArea(t);
  // Takes the panel and not the root transform, because it fills the panel's lists and the draw
  // display set above.
  BuildBuyItems(panel);
  panel->mMainUIDirectionArrow = BuildDirectionArrow(t);
  panel->mStartButton = ui::Button("StartButton", t, {{0.5f, 0}, {0, 200}, {560, 170}}, "START", kGreen, 90);
  // OnClick wants a raw button pointer, and the field is a handle, hence Get().
  OnClick(panel->mStartButton.Get(), panel, &MainPanel::OnClickStart);
  // Comes last, so the dragged card's holder is the last child added here under the root.
  BuildRecycleCard(panel, t);
  return panel;
}

}  // namespace gs::content::panels
