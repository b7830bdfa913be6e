/*
 * Sells the step from a five-star to a six-star team for coins and a watched video. UpdateUI
 * writes the prices and ties each entry to a team on the board, and the entries then read the
 * price back from their own text. A click only starts the video: success sets a flag, and the
 * close callback does the upgrade after checking team and coins again. Price and upgrade count are
 * worked out from the account, so a finished upgrade calls UpdateUI once more to show the next
 * price.
 */
#include "game/rewards/LevelUpSix.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/TeamId.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/MainUIHub.h"
#include "game/roster/RobotGridManager.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
int Coins() { return account::GetInt(key::kMoney, 0); }
const std::vector<eng::Ref<RobotTeam>>* Teams() {
  return RobotTeamManager::mInstance ? &RobotTeamManager::mInstance->mTeamInBattleList : nullptr;
}
// Empty refs in the battle list are skipped, and without a team manager the answer is false.
bool AnyTeam(bool (*pred)(int level)) {
  if (const auto* teams = Teams())
    for (const eng::Ref<RobotTeam>& ref : *teams)
      if (const RobotTeam* t = ref.Get(); t && pred(team_id::Level(t->mTeamID))) return true;
  return false;
}
}  // namespace

// ---- LevelUpItem ----

int LevelUpItem::ShownPrice() const {
  const eng::Text* t = mMoney.Get();
  if (!t) return 0;
  const std::string& s = t->text();
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be digits: "12000" gives 12000, while "12000 c" or an empty text gives 0.
  // A number too large for an int also gives 0.
  return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// Asked at the click and again when the video closes, since the team can leave the board or the
// coins can be spent in between.
bool LevelUpItem::CanUpgrade() const {
  const RobotTeam* team = mRobotTeam.Get();
  return team && team_id::Level(team->mTeamID) == 5 && Coins() >= ShownPrice();
}

void LevelUpItem::OnClick() {
  // Cleared first so that the success of an earlier video can't pay for this click.
  mIsPlayVideoSuccess = false;
  if (!CanUpgrade()) return;
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere("ASCENION");
  eng::Ref<LevelUpItem> self(this);
  ads->ShowRewardVideo(
      AdManager::AdPurpose::For_WhatEver,
      [self] {
        if (LevelUpItem* i = self.Get()) i->PlayVideoSuccess();
      },
      [self] {
        if (LevelUpItem* i = self.Get()) i->PlayVideoFailed();
      },
      [self] {
        if (LevelUpItem* i = self.Get()) i->PlayVideoClose();
      });
}

// Only notes the success; the upgrade waits for PlayVideoClose, so success has to be reported
// before the close.
void LevelUpItem::PlayVideoSuccess() { mIsPlayVideoSuccess = true; }
void LevelUpItem::PlayVideoFailed() { mIsPlayVideoSuccess = false; }

void LevelUpItem::PlayVideoClose() {
  // Coins may have gone while the video played: no upgrade and no charge then.
  if (!mIsPlayVideoSuccess || !CanUpgrade()) return;
  // Used up before the work starts, so a second close callback upgrades nothing.
  mIsPlayVideoSuccess = false;
  RobotTeam* team = mRobotTeam.Get();
  RobotGridManager* grid = RobotGridManager::mInstance;
  MainUIHub* ui = MainUIHub::Current();
  if (!grid || !ui) return;
  if (LevelUpSix* panel = ui->mLevelUpSix.Get()) panel->gameObject()->SetActive(false);
  // Id, price and count are read now because the change below may remove the team, and the count
  // is about to grow.
  const int five_id = team->mTeamID;
  const int price = ShownPrice();
  const int n = LevelUpSix::UpgradeCount(five_id);
  const int coins_before = Coins();
  const std::optional<std::string> compensation = account::Get(key::kCompensation);
  // Coins and count go into the account before the team changes, so the board's save writes
  // them together with the six-star team: a stop can neither upgrade for free nor charge twice.
  account::AddCoins(-static_cast<int64_t>(price));
  account::SetInt(key::Upgrade6(five_id), n + 1);
  if (!compensation) account::Set(key::kCompensation, "False");
  // The six-star id follows the five-star id directly: 305 becomes 306.
  RobotTeam* six = grid->ChangeARobotTeam(team, five_id + 1);
  if (!six) {
    // The six-star team could not be built: the player keeps the coins.
    account::SetInt(key::kMoney, coins_before);
    account::SetInt(key::Upgrade6(five_id), n);
    if (!compensation) account::Remove(key::kCompensation);
    account::Save();
    return;
  }
  if (GetTeamPanel* card = ui->mGetTeamPanel.Get()) {
    card->mWhere = "Ascension";
    card->GetTeam(six, false);
  }
  telemetry::Send("SpendMoney",
                  NetMsgManager::GetStandaMsg() + ";Where:Upgrade6;Count:" + std::to_string(price));
  ui->UpdateMainPanelInfo();
  // The count has grown and the old team is gone, so the entry needs its next price and a fresh
  // link to a team.
  if (LevelUpSix* panel = ui->mLevelUpSix.Get()) panel->UpdateUI();
}

// The icon is white when a video is ready and takes mWaitingColor otherwise. The waiting sign
// comes on only where the icon itself is visible.
void LevelUpItem::Update() {
  eng::Image* icon = mPlayVideoImage.Get();
  if (AdManager::VideoReady()) {
    if (icon) icon->SetColor(eng::Color(1, 1, 1, 1));
    SetShown(mWaitingVideo, false);
    return;
  }
  if (icon) icon->SetColor(mWaitingColor);
  if (icon && icon->gameObject()->activeSelf()) SetShown(mWaitingVideo, true);
}

// ---- LevelUpSix ----

int LevelUpSix::UpgradeCount(int five_star_id) {
  // A negative stored count is treated as no upgrades, so it can't push the price below its base.
  return std::max(0, account::GetInt(key::Upgrade6(five_star_id), 0));
}

int LevelUpSix::Price(int five_star_id) {
  const ConfigManager* cfg = ConfigManager::mInstance;
  const record::LevelUpSix* rec = cfg ? cfg->GetSixConfig(five_star_id) : nullptr;
  if (!rec) return 0;
  const int64_t base = rec->mPrice;
  // Each upgrade adds 1/32 of the way from the base to kPriceTop, rounded down. With a base of
  // 12000 the step is 288000 / 32 = 9000, so three upgrades made give 39000 and 32 give 300000.
  // Nothing stops the rise there: the price goes on growing by the same step. An id without a
  // config record costs 0.
  const int64_t price = base + static_cast<int64_t>(UpgradeCount(five_star_id)) * ((kPriceTop - base) / 32);
  // A damaged count must not wrap the price round into a bargain.
  return static_cast<int>(std::clamp<int64_t>(price, 0, std::numeric_limits<int>::max()));
}

void LevelUpSix::ShowPanel() { gameObject()->SetActive(true); }
bool LevelUpSix::isShowing() const { return gameObject()->activeSelf(); }

void LevelUpSix::UpdateUI() {
  const ConfigManager* cfg = ConfigManager::mInstance;
  // Kinds count from 1, so index 0 is refused; a list that is too short or an empty entry gives
  // null, and the loops skip that kind.
  const auto item = [this](int kind) -> LevelUpItem* {
    return kind >= 1 && kind < static_cast<int>(mLevelUpItem.size())
               ? mLevelUpItem[static_cast<size_t>(kind)].Get()
               : nullptr;
  };
  // Prices first: the entries below compare the coins with the price they show.
  for (int kind = 1; kind <= team_id::kKindCount; ++kind) {
    LevelUpItem* entry = item(kind);
    if (!entry) continue;
    // The count and the config are both looked up by the five-star id: kind 3 uses 305.
    const int five_id = kind * 100 + 5;
    if (eng::Text* t = entry->mMoney.Get()) t->SetText(std::to_string(Price(five_id)));
    const record::LevelUpSix* rec = cfg ? cfg->GetSixConfig(five_id) : nullptr;
    if (eng::Text* t = entry->UnlockSixText.Get())
      t->SetText("UnLock At Level" + std::to_string(rec ? rec->mUnLockSix : 0));
  }
  // Every entry closed; those with a five-star team of their kind open again below.
  for (int kind = 1; kind <= team_id::kKindCount; ++kind) {
    LevelUpItem* entry = item(kind);
    if (!entry) continue;
    SetShown(entry->mBlack_Five, true);
    SetShown(entry->mWaitingVideo, true);
    if (eng::Image* icon = entry->mPlayVideoImage.Get()) icon->gameObject()->SetActive(true);
    SetShown(entry->mBlack_Six, true);
    if (eng::Button* b = entry->mButton.Get()) b->SetInteractable(false);
    // Without a team CanUpgrade is false, so an entry that isn't linked again below can't start or
    // finish an upgrade.
    entry->mRobotTeam.Reset();
  }
  const bool any_six = AnyTeam([](int level) { return level == 6; });
  const int coins = Coins();
  if (const auto* teams = Teams())
    for (const eng::Ref<RobotTeam>& ref : *teams) {
      RobotTeam* team = ref.Get();
      if (!team || team_id::Level(team->mTeamID) != 5) continue;
      LevelUpItem* entry = item(team_id::Kind(team->mTeamID));
      if (!entry) continue;
      SetShown(entry->mBlack_Five, false);
      entry->mRobotTeam = team;  // the last of several is the one upgraded
      // Compared with the price text written in the first loop, the same figure CanUpgrade and the
      // charge use.
      const bool affordable = coins >= entry->ShownPrice();
      if (eng::Text* t = entry->mMoney.Get())
        t->SetColor(affordable ? eng::Color(1, 1, 1, 1) : eng::Color(1, 0.2f, 0.2f, 1));
      if (eng::Button* b = entry->mButton.Get()) b->SetInteractable(affordable);
      if (eng::Animator* a = entry->mAnimator.Get()) a->SetTrigger(affordable ? "Show" : "Idle");
      if (affordable) SetShown(entry->mBlack_Six, false);
      if (any_six) {
        SetShown(entry->mWaitingVideo, true);
        if (eng::Image* icon = entry->mPlayVideoImage.Get()) icon->gameObject()->SetActive(true);
      }
    }
}

// The flag is only ever raised here, so the report on closing tells whether a video was ready at
// some update, not whether one is ready at that moment.
void LevelUpSix::Update() {
  if (AdManager::VideoReady()) mIsHasVideo = true;
}

void LevelUpSix::OnClickClose() {
  // Without a battle table the report gives level 1.
  const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
  telemetry::Send("videoshow", fmt::format("Type:RW;where:LevelUpSix;level:{}", level) +
                                   ";ad:" + (mIsHasVideo ? "True" : "False"));
  gameObject()->SetActive(false);
}

}  // namespace gs
