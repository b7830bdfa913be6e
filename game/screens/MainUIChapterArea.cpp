/*
 * Drives the chapter switcher. UpdateInfo reads the battle table and the account, Trigger turns
 * the result into visible roots, and a delayed call closes the row again. Items report taps back
 * to the area: a locked one asks for the tip, an open one closes the row and passes its stage
 * index to MainUIHub. Row and tip each have a named timer that is killed before it is set again,
 * so repeated taps extend the wait.
 */
#include "game/screens/MainUIChapterArea.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/FlagText.h"
#include "game/rewards/MainUIHub.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

// Switches the roots itself besides setting the animator trigger, so the right parts show without
// an animator too. ShowAll and HideAll leave mCurrentRoot alone; ShowCurrent also closes the row,
// so an UpdateInfo call folds an open one.
void MainUIChapterArea::Trigger(const char* name) {
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger(name);
  const std::string_view t = name;
  if (t == "Hide") {
    SetShown(mCurrentRoot, false);
    SetShown(mItemsRoot, false);
  } else if (t == "ShowCurrent") {
    SetShown(mCurrentRoot, true);
    SetShown(mItemsRoot, false);
  } else if (t == "ShowAll") {
    SetShown(mItemsRoot, true);
  } else if (t == "HideAll") {
    SetShown(mItemsRoot, false);
  }
}

void MainUIChapterArea::UpdateInfo() {
  const BattleTable* table = BattleTable::mInstance;
  const int level = table ? table->mLevel : 1;
  // With no table the fallbacks compare 1 < 99, which hides the switcher.
  const int unlock = table ? table->mUnlockChapter02Level : 99;
  Trigger(level < unlock ? "Hide" : "ShowCurrent");
  for (const eng::Ref<MainUIChapterItem>& ref : mMainUIChapterItemList)
    if (MainUIChapterItem* item = ref.Get()) item->UpdateItemInfo();
  // True until the first chapter switch stores the key in OnClickItem.
  if (eng::Animator* a = mCurrentChapterAnimator.Get())
    a->SetBool("ChangeChapter", !account::Has(key::kChangeChapter));
  if (eng::Text* t = mCurrentChapterText.Get()) t->SetText(table ? table->mChapter : std::string("01"));
}

void MainUIChapterArea::OnShowChapterArea() {
  Trigger("ShowAll");
  DelayHideArea(kAreaSeconds);
}

void MainUIChapterArea::DelayHideArea(float delay_time) {
  eng::Tweens::Kill(kHideAreaId);
  eng::Ref<MainUIChapterArea> self(this);
  eng::Tweens::DelayedCall(delay_time,
                           [self] {
                             if (MainUIChapterArea* a = self.Get()) a->OnHideChapterArea();
                           })
      .SetId(kHideAreaId)
      .SetTarget(this);
}

void MainUIChapterArea::OnHideChapterArea() {
  eng::Tweens::Kill(kHideTipId);
  if (eng::RectTransform* tip = mUnlockTipRoot.Get()) tip->gameObject()->SetActive(false);
  Trigger("HideAll");
}

// A null item, or one without a rect, moves nothing but still restarts both timers.
void MainUIChapterArea::ShowUnLockTip(MainUIChapterItem* item) {
  eng::RectTransform* tip = mUnlockTipRoot.Get();
  eng::RectTransform* rect = item ? item->mRect.Get() : nullptr;
  if (tip && rect) {
    tip->gameObject()->SetActive(true);
    // Only x changes. An item at x 200 that is 80 wide puts the tip at 200 + 0.25 * 80 = 220.
    eng::Vec3 p = tip->transform()->position();
    // World space is screen pixels, so the width is taken on screen too.
    p.x = rect->transform()->position().x + 0.25f * rect->GetScreenRect().z;
    tip->transform()->SetPosition(p);
  }
  eng::Tweens::Kill(kHideTipId);
  eng::Ref<eng::RectTransform> tip_ref(tip);
  eng::Tweens::DelayedCall(kTipSeconds,
                           [tip_ref] {
                             if (eng::RectTransform* t = tip_ref.Get()) t->gameObject()->SetActive(false);
                           })
      .SetId(kHideTipId)
      .SetTarget(this);
  // Gives the row a fresh 3 seconds, so it outlasts the tip's 2.5.
  DelayHideArea(kAreaSeconds);
}

bool MainUIChapterArea::isRowShowing() const {
  const eng::GameObject* row = mItemsRoot.Get();
  return row && row->activeInHierarchy();
}

bool MainUIChapterArea::isTipShowing() const {
  const eng::RectTransform* tip = mUnlockTipRoot.Get();
  return tip && tip->gameObject()->activeInHierarchy();
}

// Both delayed calls carry this object as target, so one call drops them.
void MainUIChapterArea::OnDestroy() { eng::Tweens::KillTarget(this); }

// Index 0 gives "01", 11 gives "12"; the result is compared with BattleTable's mChapter, so both
// must keep the two-digit form.
std::string MainUIChapterItem::ChapterName() const { return fmt::format("{:02}", mStageIndex + 1); }

void MainUIChapterItem::UpdateItemInfo() {
  const UiFace* face = &mUnlockSprite;
  // The lock is tested first, so a locked item keeps the lock face even if its name matches the
  // current chapter.
  if (mIsLocked) {
    face = &mLockSprite;
  } else if (BattleTable::mInstance && BattleTable::mInstance->mChapter == ChapterName()) {
    face = &mSelectSprite;
    if (MainUIChapterArea* area = mMainUIChapterArea.Get())
      if (eng::Image* icon = area->mCurrentChapterIcon.Get()) icon->SetColor(face->color);
  }
  mShownFace = face->name;
  if (eng::Image* icon = mIcon.Get()) icon->SetColor(face->color);
}

void MainUIChapterItem::OnClickItem() {
  MainUIChapterArea* area = mMainUIChapterArea.Get();
  if (mIsLocked) {
    if (area) area->ShowUnLockTip(this);
    return;
  }
  // Closing comes before the test for the current chapter, so a tap on the chapter in play just
  // folds the row.
  if (area) area->OnHideChapterArea();
  if (BattleTable::mInstance && BattleTable::mInstance->mChapter == ChapterName()) return;
  account::Set(key::kChangeChapter, flag_text::kMarker);
  account::Save();
  if (MainUIHub* ui = MainUIHub::Current()) ui->NextBattle(mStageIndex);
}

}  // namespace gs
