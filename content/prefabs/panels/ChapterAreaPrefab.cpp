// The chapter switcher under the coins and the stage map under the level caption.
#include <string>

#include "content/prefabs/panels/EconomyPanels.h"
#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/MainUIChapterArea.h"
#include "game/screens/StageInfoPanel.h"

namespace gs::content::panels {

namespace {
constexpr int kChapters = 5;      // chapters with a level table
// Must stay above kChapters for the extra item to exist: with 5 and 6, index 5 is the only one
// without a chapter.
constexpr int kItems = 6;         // the last one says more chapters are coming
// The items are 120 wide, so a step of 135 leaves a gap of 15 between neighbours.
constexpr float kItemStep = 135;  // reference units between items
constexpr int kMapDots = 12;      // more than any stretch between two bosses needs
}  // namespace

// Builds the switcher and stores each part in the component's fields. The current-chapter button,
// the row of items and the tip all end up inactive while the root stays active, so none of them
// shows until something activates it.
MainUIChapterArea* BuildChapterArea(eng::Transform* main_panel) {
  eng::RectTransform* root =
      ui::Node("MainUIChapterArea", main_panel, {{0, 1}, {40, -430}, {900, 330}, {0, 1}});
  auto* area = root->gameObject()->AddComponent<MainUIChapterArea>();
  area->mAnimator = AddAnimator(root->gameObject(), "ChapterArea");
  eng::Transform* t = root->transform();

  eng::Button* current = ui::Button("CurrentChapter", t, {{0, 1}, {0, 0}, {150, 150}, {0, 1}}, "", kBlue, 30);
  OnClick(current, area, &MainUIChapterArea::OnShowChapterArea);
  area->mCurrentButton = current;
  area->mCurrentRoot = current->gameObject();
  area->mCurrentChapterIcon = current->GetComponent<eng::Image>();
  area->mCurrentChapterAnimator = AddAnimator(current->gameObject(), "ChapterCall");
  // Relies on ui::Button naming its label child "Text". The caption moves up by 40 to make room
  // for the number, which sits 20 below the middle.
  eng::Text* caption = current->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>();
  caption->SetText("CHAPTER");
  caption->rectTransform()->SetAnchoredPosition({0, 40});
  area->mCurrentChapterText = ui::Label("Number", current->transform(), {{0.5f, 0.5f}, {0, -20}, {150, 80}},
                                        "01", 64, eng::Color(0.1f, 0.1f, 0.2f, 1));

  // Six steps of 135 make the row 810 wide, and the left pivot makes x = 0 its left edge.
  eng::RectTransform* row = ui::Node("Chapters", t, {{0, 1}, {0, -170}, {kItems * kItemStep, 150}, {0, 1}});
  // Starts 10 left of the row and is 10 wider than it, so the right edges of both meet at 810.
  ui::Image("Back", row->transform(), {{0, 0.5f}, {-10, 0}, {kItems * kItemStep + 10, 160}, {0, 0.5f}},
            kShade, "rounded_rect")
      ->SetRaycastTarget(false);
  area->mItemsRoot = row->gameObject();
  for (int i = 0; i < kItems; ++i) {
    // For i = 4 the item is chapter "5" and open; for i = 5 it is "?" and locked.
    const bool exists = i < kChapters;
    const std::string name = exists ? std::to_string(i + 1) : "?";
    eng::Button* b = ui::Button("Chapter" + std::to_string(i + 1), row->transform(),
                                {{0, 0.5f}, {i * kItemStep, 0}, {120, 120}, {0, 0.5f}}, name, kBlue, 64);
    auto* item = b->gameObject()->AddComponent<MainUIChapterItem>();
    item->mMainUIChapterArea = area;
    item->mRect = eng::RectTransform::Of(b->gameObject());
    // The stored index counts from 0 while the label and the object name count from 1: index 2
    // belongs to "Chapter3".
    item->mStageIndex = i;
    item->mIsLocked = !exists;
    item->mIcon = b->GetComponent<eng::Image>();
    item->mButton = b;
    OnClick(b, item, &MainUIChapterItem::OnClickItem);
    area->mMainUIChapterItemList.push_back(item);
  }
  // Only the row is switched off; its items keep their own active state and appear with it.
  row->gameObject()->SetActive(false);

  eng::Image* tip =
      ui::Image("UnlockTip", t, {{0, 1}, {0, -340}, {300, 80}, {0, 1}}, kOrange, "rounded_rect");
  tip->SetRaycastTarget(false);
  ui::Label("Text", tip->transform(), {{0.5f, 0.5f}, {0, 0}, {300, 80}}, "Coming soon", 44);
  area->mUnlockTipRoot = tip->rectTransform();
  tip->gameObject()->SetActive(false);
  current->gameObject()->SetActive(false);
  return area;
}

// Builds the map as two nodes of equal size, A and B, under one root. The track, dots, titles and
// sword all go under A, and B starts empty. Both nodes are inactive at the end while the root
// itself stays active.
StageInfoPanel* BuildStageMap(eng::Transform* canvas) {
  // Left of the column of round buttons on the right, which reaches down past it.
  eng::RectTransform* root = ui::Node("StageInfoPanel", canvas, {{0.5f, 1}, {-70, -330}, {740, 130}});
  auto* map = root->gameObject()->AddComponent<StageInfoPanel>();
  eng::RectTransform* a = ui::Node("A", root->transform(), {{0.5f, 0.5f}, {0, 0}, {740, 130}});
  eng::RectTransform* b = ui::Node("B", root->transform(), {{0.5f, 0.5f}, {0, 0}, {740, 130}});
  map->mA = a->gameObject();
  map->mB = b->gameObject();
  eng::Transform* at = a->transform();
  ui::Image("Track", at, {{0.5f, 0.5f}, {0, 10}, {640, 10}}, eng::Color(1, 1, 1, 0.35f), "rounded_rect")
      ->SetRaycastTarget(false);
  map->mLevelDot = ui::Image("LevelDot", at, {{0, 0.5f}, {50, 10}, {56, 56}}, kGreen, "circle");
  map->mBossDot =
      ui::Image("BossDot", at, {{1, 0.5f}, {-50, 10}, {84, 84}}, eng::Color(0.9f, 0.25f, 0.2f, 1), "star");
  // The level numbers under the sword, which stands under the current dot.
  map->mLevelDotTitle = ui::Label("LevelDotTitle", at, {{0, 0.5f}, {50, -78}, {120, 50}}, "1", 36);
  map->mBossDotTitle = ui::Label("BossDotTitle", at, {{1, 0.5f}, {-50, -78}, {120, 50}}, "10", 36);
  // All the dots start at the same spot in the middle of the track, so they lie stacked until they
  // are given their own positions.
  for (int i = 0; i < kMapDots; ++i) {
    eng::Image* dot = ui::Image("Dot" + std::to_string(i + 1), at, {{0.5f, 0.5f}, {0, 10}, {34, 34}},
                                eng::Color(1, 1, 1, 1), "circle");
    dot->SetRaycastTarget(false);
    map->mStageDotList.push_back(dot);
  }
  // The fields are handles, so Get() supplies the raw pointers that the list needs.
  for (eng::Image* img : {map->mLevelDot.Get(), map->mBossDot.Get()}) img->SetRaycastTarget(false);
  // One entry ahead of the loop plus one for each map dot gives 13 colours, all green at the
  // start.
  map->mDotColor.push_back(kGreen);
  for (int i = 0; i < kMapDots; ++i) map->mDotColor.push_back(kGreen);
  // Shares its anchor and x of 50 with LevelDot, so the two start in one column; moving one here
  // means moving the other.
  eng::Image* sword = ui::Image("Sword", at, {{0, 0.5f}, {50, -28}, {40, 40}}, kGold, "arrow");
  sword->SetRaycastTarget(false);
  map->mSowrd = sword->rectTransform();
  a->gameObject()->SetActive(false);
  b->gameObject()->SetActive(false);
  return map;
}

}  // namespace gs::content::panels
