/*
 * Runs one showing of the boss win screen as a chain of states that each step checks before it
 * acts. ShowUp() records the win and starts the show animation, whose event enters StartRoll();
 * the roller draws a team and answers through RollFinish(), which brings up the buttons. A watched
 * video leads back into StartRoll() for a second draw. OnClickNext() closes the panel, hands the
 * drawn team to the team card and, after a delay, lets the hub start the next battle. Where an
 * animator or the roller is absent, the next step is called directly, so the chain still reaches
 * the buttons.
 */
#include "game/rewards/BattleWinBossPanel.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/BossRoller.h"
#include "game/rewards/GamingPanel.h"
#include "game/rewards/GamingPanelResultScore.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/MainUIHub.h"
#include "game/rewards/PendingBossTeam.h"
#include "game/rewards/WinRewards.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
GamingPanel* Hud() { return MainUIHub::Current() ? MainUIHub::Current()->mGamingPanel.Get() : nullptr; }
}  // namespace

// Tests the object's own active flag, not mState: after OnClickNext() it is false although the
// delayed step is still to come.
bool BattleWinBossPanel::isShowing() const { return gameObject()->activeSelf(); }

void BattleWinBossPanel::Awake() {
  eng::Ref<BattleWinBossPanel> self(this);
  if (eng::Animator* a = mAnimator.Get())
    a->RegisterEvent(
        "StartRoll",
        [self] {
          if (BattleWinBossPanel* p = self.Get()) p->StartRoll();
        },
        this);
}

void BattleWinBossPanel::ShowUp() {
  BattleTable* table = BattleTable::mInstance;
  // A call during a showing stops here, before anything is recorded, so one showing counts one
  // win.
  if (!table || mState != State::Hidden) return;
  gameObject()->SetActive(true);
  mState = State::Showing;
  // StartRoll() switched this animator off in the previous showing and GamingPanel::AddScore()
  // switches off the score counter's; both must be on again before their triggers are set.
  if (eng::Animator* a = mAnimator.Get()) a->SetEnabled(true);
  if (GamingPanel* hud = Hud())
    if (GamingPanelResultScore* counter = hud->mGamingPanelResultScore.Get())
      if (eng::Animator* a = counter->mAnimator.Get()) a->SetEnabled(true);

  table->mLoseCount = 0;
  if (EffectManager* fx = EffectManager::mInstance) fx->PlayFireWork();
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger("Show");
  if (AudioManager* m = AudioManager::mInstance) AudioManager::PlayUi(m->mWinCip);
  // The unlocks, the events and the VICTORY message come before RecordBattleWin(), so they work
  // from the level and table as they stood before that call.
  UnlockTeamKindsForLevel(account::GetInt(key::kLevel, 1));
  SendWinEvents(table->mLevel);
  telemetry::Send("VICTORY", BattleResultInfo());
  table->RecordBattleWin();

  if (GamingPanel* hud = Hud())
    if (eng::GameObject* back = hud->mBackButton.Get()) back->SetActive(false);
  if (BossRoller* roller = mBossRoller.Get()) roller->ResetRolls();
  SetShown(mButtonNext, false);
  SetShown(mButtonVideo, false);
  mIsHasVideo = false;
  // Must stay last. If the roller has no animator either, StartRoll() runs right through to
  // RollFinish() within this call, and the resets above would then wipe the roll count and hide
  // the buttons again.
  if (!mAnimator.Get()) StartRoll();
}

void BattleWinBossPanel::StartRoll() {
  // The first roll comes from the show animation, the second from a paid reroll.
  const BossRoller* roller = mBossRoller.Get();
  const bool first = mState == State::Showing;
  // mRollTime is 1 after the first roll, which allows a reroll, and 2 after that reroll, which
  // refuses a third roll.
  const bool reroll = mState == State::RollDone && roller && roller->mRollTime <= 1;
  if (!first && !reroll) return;
  // Set before the roller starts, because a roller without an animator calls RollFinish() before
  // its StartRoll() returns, and RollFinish() accepts no state but Rolling.
  mState = State::Rolling;
  SetShown(mButtonNext, false);
  SetShown(mButtonVideo, false);
  if (eng::Animator* a = mAnimator.Get()) a->SetEnabled(false);
  if (MainUIHub* ui = MainUIHub::Current()) ui->SetTargetFrameRate(MainUIHub::FrameRateType::ui);
  if (BossRoller* r = mBossRoller.Get())
    r->StartRoll();
  else
    RollFinish();
}

void BattleWinBossPanel::RollFinish() {
  if (mState != State::Rolling) return;
  mState = State::RollDone;
  SetShown(mButtonNext, true);
  const BossRoller* roller = mBossRoller.Get();
  SetShown(mButtonVideo, roller && roller->mRollTime <= 1);
  // Kind and stars are packed into one number: kind 3 with 2 stars gives 302. A reroll comes
  // through here too and passes its own result.
  if (roller) pending_boss_team::Remember(roller->mResultRobot * 100 + roller->mStarResult);
}

void BattleWinBossPanel::Update() {
  const eng::GameObject* offer = mButtonVideo.Get();
  // The offer is refreshed while its button is up; mIsHasVideo, once true, stays so until the next
  // ShowUp() and is reported by OnClickNext().
  if (!offer || !offer->activeSelf()) return;
  if (RefreshVideoOffer(mVideoButton.Get(), mVideoText.Get(), mVideoCoinIcon.Get(), mVideoPlayIcon.Get(),
                        mVideoWaitingCircle.Get(), mVideoFalseColor))
    mIsHasVideo = true;
}

void BattleWinBossPanel::OnClickVideo() {
  const BossRoller* roller = mBossRoller.Get();
  if (mState != State::RollDone || !roller || roller->mRollTime > 1) return;
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere("BossReroll");
  eng::Ref<BattleWinBossPanel> self(this);
  // The reward may arrive after the player has moved on. PlayVideoSuccess() goes through
  // StartRoll(), which checks the state again, so a reward after next, or a second one for the
  // same offer, starts no roll.
  ads->ShowRewardVideo(AdManager::AdPurpose::For_Money, [self] {
    if (BattleWinBossPanel* p = self.Get()) p->PlayVideoSuccess();
  });
}

void BattleWinBossPanel::PlayVideoSuccess() { StartRoll(); }

void BattleWinBossPanel::OnClickNext() {
  const BattleTable* table = BattleTable::mInstance;
  MainUIHub* ui = MainUIHub::Current();
  // Table and hub are checked before the state changes, so a press that cannot be carried out
  // leaves the panel open and next still usable.
  if (!table || !ui || mState != State::RollDone) return;
  mState = State::Hidden;
  attribution::Track("Next", fmt::format("level:{}", table->mLevel - 1) + ";where:win");
  gameObject()->SetActive(false);
  if (const BossRoller* roller = mBossRoller.Get())
    if (GetTeamPanel* card = ui->mGetTeamPanel.Get())
      card->GetTeam(roller->mResultRobot, roller->mStarResult, false);
  ui->SetPerfectButtonShown(false);
  telemetry::Send("videoshow", fmt::format("Type:RW;where:Win;level:{}", table->mLevel) +
                                   ";ad:" + (mIsHasVideo ? "True" : "False"));
  // The card shows for a moment before the way back starts; real seconds, whatever the speed.
  eng::Ref<BattleWinBossPanel> self(this);
  // The hub is the target because this panel has just been made inactive.
  eng::Tweens::DelayedCall(kNextDelay,
                           [self] {
                             if (BattleWinBossPanel* p = self.Get()) p->OnClickNextExe();
                           })
      .SetUpdate(true)
      .SetTarget(ui);
}

void BattleWinBossPanel::OnClickNextExe() {
  // The hub is looked up afresh, as it may have changed during the delay.
  if (MainUIHub* ui = MainUIHub::Current()) ui->NextBattle(-1);
}

}  // namespace gs
