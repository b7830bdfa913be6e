#pragma once
// One of the two buy items of the main panel: the team item draws a new team for coins, the cell
// item unlocks the next grid cell for coins. Each shows its price, greys its buy button when the
// coins are short, shows a sold-out sign when nothing can be bought, and may offer the same
// thing for a rewarded video instead (the free button).
//
// A purchase is paid and delivered in one save: coins, counter and the new team (or cell) reach
// the account file together, so the game can be killed at any moment without losing the coins
// or the goods. The price charged is the price shown; a purchase that cannot be delivered (board
// full, unlock order used up, no price) is refused and costs nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/roster/UiSprite.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace gs {

class MainPanel;
class RobotTeam;

enum class MainPanelVideoItemType : int32_t { team = 0, grid = 1 };

class MainPanelVideoItem : public eng::Component {
 public:
  // A buy item shows the sold-out sign once more than this many cells are unlocked.
  static constexpr int kMaxUnlockedCells = 48;
  // Every sixth team drawn after this account level is a lucky draw.
  static constexpr int kLuckyDrawLevel = 80;
  static constexpr int kLuckyDrawEvery = 6;

  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::GameObject> mFreeButton;  // the video offer; hidden unless offered
  eng::Ref<eng::GameObject> mBuyButton;
  eng::Ref<eng::Image> mBuyButtonImage;         // face of the buy button
  UiSprite mBuySprite;                          // face when the coins are enough
  UiSprite mGraySprite;                         // face when they are not
  eng::Ref<eng::GameObject> mNoMoreGridButton;  // sold-out sign over the buttons
  eng::Ref<eng::Text> mPriceText;
  int mPrice = 0;  // coins; what mPriceText shows
  MainPanelVideoItemType mMainPanelVideoItemType = MainPanelVideoItemType::team;
  bool mMoneyEnough = true;
  // Draw-progress pips; entries 1..5 are used, entry 0 is never touched.
  std::vector<eng::Ref<eng::GameObject>> mCardNum;
  eng::Ref<eng::GameObject> mButtonLight;  // glows when the next draw is lucky
  eng::Ref<MainPanel> mMainPanel;          // the panel to refresh; none: MainUI's main panel

  // Price, buttons, sold-out sign, free offer and pips from the current state.
  void UpdateItemInfo();
  void OnClickBuyButton();
  void OnClickFreeButton();
  void OnVideoPlaySuccess();
  void OnVideoPlayFailed();
  void OnVideoPlayClose();
  // The draw: paid (coins) or free (video). Returns the team placed, none when refused.
  RobotTeam* GetATeam(bool is_free);
  // The cell purchase; returns whether a cell was unlocked.
  bool GetAGrid(bool is_free);
  void DrawCardCount();

  bool isTeamItem() const { return mMainPanelVideoItemType == MainPanelVideoItemType::team; }
  // What the item offers now: false while the sold-out sign is up.
  bool isOnSale() const;
  // The price of the next purchase as the rules give it now (not yet shown).
  int CurrentPrice() const;

 private:
  MainPanel* Panel() const;
  void RefreshPanel();
  // The id of a drawn team after the draw counter became `draw_count`.
  int DrawTeamId(int draw_count);
  bool SoldOut() const;
};

}  // namespace gs
