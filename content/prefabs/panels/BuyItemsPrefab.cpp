// The two buy items of the main panel, either side of the start button: a new team (left) and a
// new grid cell (right). Each has its buy button with the price, a free (video) button in the
// same place, and a sold-out sign shown in their place. The team item's
// five draw pips sit in the panel's draw-progress display; its glow lights behind the button.
#include <fmt/format.h>

#include "content/prefabs/panels/EconomyPanels.h"
#include "content/prefabs/panels/PanelKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoItem.h"
#include "game/services/VideoOfferButton.h"

namespace gs::content::panels {

namespace {

const eng::Color kGrey{0.45f, 0.47f, 0.52f, 1};
const eng::Vec2 kItemSize{220, 170};

MainPanelVideoItem* BuildItem(MainPanel* panel, const std::string& name, MainPanelVideoItemType type,
                              const ui::Box& box, const std::string& title, const std::string& sold_out,
                              bool with_light) {
  eng::RectTransform* root = ui::Node(name, panel->transform(), box);
  auto* item = root->gameObject()->AddComponent<MainPanelVideoItem>();
  item->mMainPanelVideoItemType = type;
  item->mMainPanel = panel;
  eng::Transform* t = root->transform();
  const ui::Box fill{{0.5f, 0.5f}, {0, 0}, kItemSize};

  if (with_light) {
    eng::Image* light = ui::Image("ButtonLight", t, {{0.5f, 0.5f}, {0, 0}, {260, 210}},
                                  eng::Color(1, 0.85f, 0.2f, 0.55f), "rounded_rect");
    light->SetRaycastTarget(false);
    light->gameObject()->SetActive(false);
    item->mButtonLight = light->gameObject();
  }

  eng::Button* buy = ui::Button("BuyButton", t, fill, "", kGreen);
  OnClick(buy, item, &MainPanelVideoItem::OnClickBuyButton);
  item->mBuyButton = buy->gameObject();
  item->mBuyButtonImage = buy->GetComponent<eng::Image>();
  item->mBuySprite = {"rounded_rect", kGreen};
  item->mGraySprite = {"rounded_rect", kGrey};
  ui::Label("Title", buy->transform(), {{0.5f, 1}, {0, -42}, {210, 60}}, title, 42);
  ui::Image("CoinIcon", buy->transform(), {{0, 0}, {42, 48}, {52, 52}}, eng::Color(1, 1, 1, 1), "coin")
      ->SetRaycastTarget(false);
  item->mPriceText = ui::Label("PriceText", buy->transform(), {{0, 0}, {74, 48}, {140, 60}, {0, 0.5f}}, "0",
                               42, eng::Color(1, 1, 1, 1), eng::TextAnchor::MiddleLeft);

  eng::Button* free = ui::Button("FreeButton", t, fill, "", kOrange);
  OnClick(free, item, &MainPanelVideoItem::OnClickFreeButton);
  eng::Text* free_title = ui::Label("Title", free->transform(), {{0.5f, 1}, {0, -42}, {210, 60}}, title, 42);
  eng::Image* play =
      ui::Image("PlayIcon", free->transform(), {{0, 0}, {46, 48}, {52, 52}}, eng::Color(1, 1, 1, 1), "arrow");
  play->SetRaycastTarget(false);
  eng::Text* free_text = ui::Label("FreeText", free->transform(), {{0, 0}, {80, 48}, {130, 60}, {0, 0.5f}},
                                   "FREE", 42, eng::Color(1, 1, 1, 1), eng::TextAnchor::MiddleLeft);
  eng::Image* waiting = ui::Image("Waiting", free->transform(), {{0, 0}, {46, 48}, {60, 60}},
                                  eng::Color(1, 1, 1, 0.8f), "circle");
  waiting->SetRaycastTarget(false);
  auto* offer = free->gameObject()->AddComponent<VideoOfferButton>();
  offer->mTinted = {free_title, play, free_text};
  offer->mWaitingCircle = waiting->gameObject();
  item->mFreeButton = free->gameObject();
  free->gameObject()->SetActive(false);

  // Shown instead of the buttons; it still takes the touches in their place.
  eng::Image* sign = ui::Image("NoMoreButton", t, fill, eng::Color(0.15f, 0.15f, 0.2f, 1), "rounded_rect");
  ui::Label("Text", sign->transform(), {{0.5f, 0.5f}, {0, 0}, {210, 80}}, sold_out, 46,
            eng::Color(0.8f, 0.8f, 0.85f, 1));
  item->mNoMoreGridButton = sign->gameObject();
  sign->gameObject()->SetActive(false);
  return item;
}

// Five pips in the draw-progress display, each over an empty slot; entry 0 is a spare.
void BuildDrawPips(MainPanelVideoItem* item, MainPanel* panel) {
  eng::GameObject* display = panel->mDrawCard.Get();
  eng::Transform* parent = display ? display->transform() : item->transform();
  item->mCardNum.emplace_back();
  for (int i = 1; i <= 5; ++i) {
    const ui::Box box{{0.5f, 0.5f}, {(i - 3) * 56.0f, 0}, {44, 44}};
    ui::Image(fmt::format("PipSlot{}", i), parent, box, eng::Color(0, 0, 0, 0.45f), "circle")
        ->SetRaycastTarget(false);
    eng::Image* pip = ui::Image(fmt::format("Pip{}", i), parent, box, kGold, "circle");
    pip->SetRaycastTarget(false);
    pip->gameObject()->SetActive(false);
    item->mCardNum.emplace_back(pip->gameObject());
  }
}

}  // namespace

void BuildBuyItems(MainPanel* panel) {
  MainPanelVideoItem* team = BuildItem(panel, "BuyTeamItem", MainPanelVideoItemType::team,
                                       {{0, 0}, {130, 200}, kItemSize}, "TEAM", "FULL", true);
  BuildDrawPips(team, panel);
  MainPanelVideoItem* cell = BuildItem(panel, "BuyCellItem", MainPanelVideoItemType::grid,
                                       {{1, 0}, {-130, 200}, kItemSize}, "CELL", "MAX", false);
  panel->mMainPanelVideoItemList = {eng::Ref<MainPanelVideoItem>(team), eng::Ref<MainPanelVideoItem>(cell)};
}

}  // namespace gs::content::panels
