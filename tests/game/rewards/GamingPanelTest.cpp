// The in-battle display on the real main screen: the banner texts, the score pulse and the boss bar.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"
#include "game/rewards/GamingPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

// Each test gets a fresh LoopWorld, and the panel is switched on by hand because no battle is
// started to show it.
struct GamingPanelOnScreen : ::testing::Test {
  LoopWorld w;
  GamingPanel& hud() { return *w.ui().mGamingPanel; }
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    hud().gameObject()->SetActive(true);
  }
};

TEST_F(GamingPanelOnScreen, KillsInQuickSuccessionEndOnTheLastScore) {
  BattleTable& table = *BattleTable::mInstance;
  table.mScore = 0;
  for (int kill = 1; kill <= 4; ++kill) {
    // The total is raised before AddScore is told of the 10, so the pulse has the new sum to show.
    table.mScore += 10;
    hud().AddScore(10);
    w.world().Frames(1);  // a kill every frame, well inside one 0.2 s pulse
  }
  // Longer than the last pulse. The four pulses overlap, so an older one that finished late could
  // leave a smaller total or an enlarged text.
  w.world().Seconds(0.3);
  EXPECT_EQ(hud().mMoneyText->text(), "40");
  EXPECT_FLOAT_EQ(hud().mMoneyTextTran->localScale().x, 1.0f);
}

TEST_F(GamingPanelOnScreen, BossBarSumsTheBossesAndHidesWithoutThem) {
  RobotTeamManager& teams = *RobotTeamManager::mInstance;
  // An empty list is the case without bosses, and the bar's root must be hidden for it.
  teams.mBossList.clear();
  hud().UpdateBossHp();
  EXPECT_FALSE(hud().mBossHpRoot->activeSelf());

  for (auto [full, now] : {std::pair{1000.0f, 250.0f}, std::pair{500.0f, 500.0f}}) {
    eng::GameObject* go = eng::GameObject::Create("Boss");
    go->SetActive(false);  // figures only: no start step
    auto* boss = go->AddComponent<BossBase>();
    boss->mHP = full;
    boss->mCurrentHp = now;
    teams.mBossList.emplace_back(boss);
  }
  // Both figures are sums over the list: 250 + 500 = 750 of 1000 + 500 = 1500, so the bar is half
  // full. A mean of the two shares would give 0.625.
  hud().BossTakeDamage();
  EXPECT_TRUE(hud().mBossHpRoot->activeSelf());
  EXPECT_EQ(hud().mBossHpText->text(), "750/1500");
  EXPECT_FLOAT_EQ(hud().mBossHpBar->fillAmount(), 0.5f);
}

TEST_F(GamingPanelOnScreen, BannerShowsTheGradeForOneAndAHalfSeconds) {
  hud().ShowArrowResult(ArrowResult::great);
  eng::GameObject* banner = hud().mArrowResultAnimator->gameObject();
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(hud().mArrowResultText->text(), "Great");
  w.world().Seconds(1.4);
  EXPECT_TRUE(banner->activeSelf());
  // 1.4 s and 1.4 + 0.2 = 1.6 s lie on either side of the one and a half seconds.
  w.world().Seconds(0.2);
  EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace gs::test
