#include "game/rewards/GetTeamPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/flow/MainUI.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {
void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
MainPanel* Main() { return MainUI::mInstance ? MainUI::mInstance->mMainPanel.Get() : nullptr; }
}  // namespace

bool GetTeamPanel::isShowing() const { return gameObject()->activeSelf(); }

void GetTeamPanel::Fill(int team_id, const std::string& name) {
  if (eng::Text* t = mTeamText.Get()) t->SetText(name);
  if (eng::Text* t = mTeamLevelText.Get()) t->SetText("LEVLE " + std::to_string(team_id % 100));
}

void GetTeamPanel::GetTeam(RobotTeam* team, bool reroll_enable) {
  if (!team) return;
  if (!account::Has("Account.Compensation") && (team->mTeamID == 106 || team->mTeamID == 206)) {
    account::Set("Account.Compensation", "False");
    account::Save();
  }
  Fill(team->mTeamID, team->mTeamName);
  mGetTeam = team;
  team->gameObject()->SetActive(false);
  gameObject()->SetActive(true);
  mReroolable = reroll_enable;
  // No rewarded videos yet, so the reroll offer stays away.
  SetShown(mReRollButton, false);
  SetShown(mClaimButton, true);
  if (MainPanel* main = Main()) main->gameObject()->SetActive(false);
}

void GetTeamPanel::GetTeam(int team_type, int team_star, bool) {
  const int id = team_type * 100 + team_star;
  Fill(id, "");
  mReroolable = false;
  gameObject()->SetActive(true);
  SetShown(mReRollButton, false);
  SetShown(mClaimButton, false);
  if (MainUI* ui = MainUI::mInstance) ui->mBossWinTeam = id;
}

void GetTeamPanel::CreateBossWinTeam(int team_id) {
  RobotGridManager* grid = RobotGridManager::mInstance;
  RobotTeam* team = grid ? grid->AddRobotTeamToGridFroce(team_id) : nullptr;
  mGetTeam = team;
  if (team) team->gameObject()->SetActive(false);
  gameObject()->SetActive(true);
  SetShown(mClaimButton, true);
}

void GetTeamPanel::OnClickGet() {
  if (!isShowing()) return;
  gameObject()->SetActive(false);
  RobotTeam* team = mGetTeam.Get();
  if (team) {
    team->gameObject()->SetActive(true);
    if (eng::Animator* a = team->mAnimator.Get()) a->SetTrigger("ShowUp");
    team->mIsGetOrFuse = true;
  }
  if (MainPanel* main = Main()) {
    main->gameObject()->SetActive(true);
    main->UpdatePanelInfo();
  }
  if (team)
    telemetry::Send("GetRobot",
                    NetMsgManager::GetStandaMsg() + ";Where:" + mWhere + ";Robot:" + std::to_string(team->mTeamID));
  mGetTeam.Reset();
}

}  // namespace gs
