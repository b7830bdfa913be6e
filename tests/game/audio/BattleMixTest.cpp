// What a player hears, rendered: the real game's audio through the offline mixer into a WAV, from
// the main screen through ten seconds of battle; and the music's pause point on the same mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "content/prefabs/audio/AudioPrefabs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineMixerDevice.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/battle/BattleManager.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/screens/MainPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0.0;
}

TEST(BattleMix, TenSecondsOfBattleAreNeitherSilentNorClipped) {
  auto owned = std::make_unique<eng::audio::OfflineMixerDevice>();
  eng::audio::OfflineMixerDevice* mixer = owned.get();
  LoopWorld w(1, {}, std::move(owned));
  ASSERT_TRUE(w.ready());
  w.world().Seconds(1);
  ASSERT_TRUE(w.ClaimCard());
  w.PutTutorialAway();
  // Two level-1 teams against the first level's enemies: a fight that lasts.
  account::Set("Account.RobotTeamGrid", "101:104,101:105,");
  account::Save();
  w.ui().NextBattle(-1);
  ASSERT_TRUE(w.RunUntil([&w] { return !w.ui().IsNextBattleRunning(); }, 5));
  const size_t battle_from = mixer->output().size();
  ASSERT_TRUE(w.Tap(w.ui().mMainPanel->mStartButton.Get()));
  ASSERT_TRUE(w.RunUntil([] { return BattleManager::mInstance->mIsBattleStart; }, 3));
  // The fight, its end and the result panel's fanfare and roller: ten seconds from the tap.
  const size_t ten_seconds = static_cast<size_t>(mixer->rate()) * 2 * 10;
  while (mixer->output().size() - battle_from < ten_seconds) w.world().Frames(1);
  EXPECT_TRUE(w.ui().mBattleWinPanel->gameObject()->activeSelf());

  const std::vector<int16_t>& out = mixer->output();
  ASSERT_GE(out.size() - battle_from, static_cast<size_t>(mixer->rate()) * 2 * 10);
  EXPECT_EQ(mixer->clippedSamples(), 0u);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 32767 / 4);  // the loud moments are loud
  // Every second of the battle carries sound: the music at least, and the fight over it.
  const size_t second = static_cast<size_t>(mixer->rate()) * 2;
  for (size_t at = battle_from; at + second <= out.size(); at += second)
    EXPECT_GT(Rms(out, at, second), 0.03) << "at " << (at - battle_from) / second << " s";

  TempDir dir;
  const auto wav = dir.path() / "battle.wav";
  ASSERT_TRUE(mixer->WriteWav(wav));
  // GS_BATTLE_WAV=<file> keeps a copy to listen to.
  if (const char* keep = std::getenv("GS_BATTLE_WAV")) mixer->WriteWav(keep);
  EXPECT_EQ(std::filesystem::file_size(wav), 44 + out.size() * 2);
  std::ifstream in(wav, std::ios::binary);
  char head[12] = {};
  in.read(head, 12);
  EXPECT_EQ(std::string(head, 4), "RIFF");
  EXPECT_EQ(std::string(head + 8, 4), "WAVE");
}

TEST(BattleMix, MusicResumesWhereItWasPaused) {
  TestWorld world;
  auto owned = std::make_unique<eng::audio::OfflineMixerDevice>();
  eng::audio::OfflineMixerDevice* mixer = owned.get();
  eng::AudioSystem::InstallWithDevice(world.engine(), std::move(owned));
  content::RegisterAudioTemplates();
  eng::Resources::Instantiate(content::kAudioManagerTemplate);
  AudioManager* m = AudioManager::mInstance;
  ASSERT_NE(m, nullptr);
  m->PlayBGM("bgm");
  world.Seconds(1);
  const double at_pause = mixer->musicPosition();
  EXPECT_NEAR(at_pause, 1.0, 0.05);
  m->SetBGMOn(false);
  world.Seconds(2);
  EXPECT_DOUBLE_EQ(mixer->musicPosition(), at_pause);
  // Paused is silent: the last half second of output is all zeros.
  const auto& out = mixer->output();
  const size_t half = static_cast<size_t>(mixer->rate());
  EXPECT_EQ(Rms(out, out.size() - half, half), 0.0);
  m->SetBGMOn(true);
  world.Seconds(0.5);
  EXPECT_NEAR(mixer->musicPosition(), at_pause + 0.5, 0.05);
  // A new clip while the music is off waits at its start.
  m->SetBGMOn(false);
  m->PlayBGM("bgm");
  world.Seconds(1);
  EXPECT_DOUBLE_EQ(mixer->musicPosition(), 0.0);
  EXPECT_FALSE(mixer->musicPlaying());
}

}  // namespace
}  // namespace gs::test
