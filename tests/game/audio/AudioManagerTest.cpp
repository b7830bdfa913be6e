// The sound manager on the recording device and the virtual clock: its pool, its hold, the music
// source and the switches, and the one manager the whole run keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "content/prefabs/RegisterContent.h"
#include "content/prefabs/audio/AudioPrefabs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrateManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/BackgroundMusic.h"
#include "game/flow/MainUI.h"
#include "tests/support/GameScenario.h"

using namespace gs;
using Kind = eng::audio::AudioCall::Kind;

namespace {

struct AudioWorld {
  AudioWorld() {
    recorder = eng::AudioSystem::InstallSilent(world.engine())->nullDevice();
    content::RegisterAudioTemplates();
    eng::Resources::Instantiate(content::kAudioManagerTemplate);
    manager = AudioManager::mInstance;
    world.Frames(1);
    recorder->ClearCalls();
  }
  std::vector<bool> InUse() const {
    std::vector<bool> out;
    for (const auto& a : manager->mAudioList) out.push_back(a->mIsInUse);
    return out;
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& c : recorder->CallsOf(Kind::Play)) out.push_back(c.clip);
    return out;
  }
  gs::test::TestWorld world;
  eng::audio::NullAudioDevice* recorder = nullptr;
  AudioManager* manager = nullptr;
};

}  // namespace

TEST(AudioManager, PoolGrowsWhileBusyAndReusesTheFirstFreeSourceInListOrder) {
  AudioWorld w;
  ASSERT_NE(w.manager, nullptr);
  ASSERT_EQ(w.manager->mAudioList.size(), 1u);
  // A pool of two, both free again.
  w.manager->PlayAudio("hit", {0, 0, 0}, 3);
  w.manager->PlayAudio("hit", {0, 0, 0}, 3);
  w.world.Seconds(3.1);
  ASSERT_EQ(w.InUse(), (std::vector<bool>{false, false}));

  // Four effects within three seconds: two more sources.
  w.manager->PlayAudio("hit", {0, 0, 0}, 3);
  w.world.Seconds(1);
  w.manager->PlayAudio("shot", {0, 0, 0}, 3);
  w.manager->PlayAudio("coin", {0, 0, 0}, 3);
  w.manager->PlayAudio("drop", {0, 0, 0}, 3);
  ASSERT_EQ(w.manager->mAudioList.size(), 4u);
  EXPECT_EQ(w.InUse(), (std::vector<bool>{true, true, true, true}));
  // The first one's hold runs out first; the next effect takes its place, not a new source.
  w.world.Seconds(2.1);
  EXPECT_EQ(w.InUse(), (std::vector<bool>{false, true, true, true}));
  w.manager->PlayAudio("merge", {0, 0, 0}, 3);
  EXPECT_EQ(w.manager->mAudioList.size(), 4u);
  EXPECT_EQ(w.InUse(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(w.manager->mAudioList[0]->mAudioSource->clip, "merge");
  // New sources are children of the manager, copies of the first.
  for (const auto& a : w.manager->mAudioList) EXPECT_EQ(a->transform()->parent(), w.manager->transform());
  EXPECT_EQ(w.Played(), (std::vector<std::string>{"hit", "hit", "hit", "shot", "coin", "drop", "merge"}));
}

TEST(AudioManager, ASourceIsFreedInTheFirstFrameItsTimeReachesZero) {
  AudioWorld w;
  const float dt = eng::Time::deltaTime();
  ASSERT_GT(dt, 0);
  w.manager->PlayAudio("hit", {1, 0, 2}, 2 * dt);
  AudioObject* a = w.manager->mAudioList[0].Get();
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->position(), eng::Vec3(1, 0, 2));
  w.world.Frames(1);
  EXPECT_TRUE(a->mIsInUse);
  EXPECT_FLOAT_EQ(a->mCurrentTime, dt);
  w.world.Frames(1);  // exactly 0 left
  EXPECT_FALSE(a->mIsInUse);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(w.recorder->CallsOf(Kind::Stop).size(), 1u);
}

TEST(AudioManager, EffectsOffTakesNoSourceAndSilencesAtOnce) {
  AudioWorld w;
  w.manager->PlayAudio("explosion", {0, 0, 0}, 3);
  w.manager->SetAudioOn(false);
  EXPECT_FALSE(eng::AudioSystem::Instance()->pool().busySources() > 0);  // what sounded has stopped
  for (int i = 0; i < 3; ++i) w.manager->PlayAudio("hit", {0, 0, 0}, 3);
  EXPECT_EQ(w.manager->mAudioList.size(), 1u);
  EXPECT_EQ(w.Played(), (std::vector<std::string>{"explosion"}));
  w.manager->SetAudioOn(true);
  w.manager->PlayAudio("coin", {0, 0, 0}, 3);
  EXPECT_EQ(w.Played(), (std::vector<std::string>{"explosion", "coin"}));
}

TEST(AudioManager, MusicPausesWhereItIsAndANewClipWaitsPausedAtItsStart) {
  AudioWorld w;
  w.manager->PlayBGM("bgm");
  EXPECT_TRUE(w.recorder->musicAudible());
  w.world.Seconds(1);
  w.recorder->ClearCalls();
  w.manager->SetBGMOn(false);
  w.manager->SetBGMOn(true);
  // Paused and resumed: never restarted or stopped in between.
  std::vector<Kind> kinds;
  for (const auto& c : w.recorder->calls()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::MusicPause, Kind::MusicResume}));

  w.manager->SetBGMOn(false);
  w.recorder->ClearCalls();
  w.manager->PlayBGM("bgm");
  const auto starts = w.recorder->CallsOf(Kind::MusicPlay);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts[0].paused);
  EXPECT_FALSE(w.recorder->musicAudible());
  w.manager->SetBGMOn(true);
  EXPECT_TRUE(w.recorder->musicAudible());
  EXPECT_EQ(w.recorder->CallsOf(Kind::MusicPlay).size(), 1u);  // resumed, not started again

  w.manager->StopPlayBGM();
  EXPECT_EQ(w.recorder->musicClip(), "");
}

TEST(AudioManager, ARewardedVideoDucksTheMusicSourceAndGivesItBack) {
  AudioWorld w;
  w.manager->PlayBGM("bgm");
  const float level = w.recorder->musicVolume();
  EXPECT_GT(level, 0);
  music::SetVolume(0);  // what the video overlay asks while it shows
  EXPECT_EQ(w.recorder->musicVolume(), 0);
  EXPECT_EQ(w.manager->mBGMAudio->volume, 0);
  EXPECT_TRUE(w.recorder->musicAudible());  // still running under the video, not paused
  music::SetVolume(1);
  EXPECT_FLOAT_EQ(w.recorder->musicVolume(), level);
}

TEST(AudioManager, EffectsPanByWhereTheyFallOnScreen) {
  AudioWorld w;
  EXPECT_EQ(w.manager->PanOf({5, 0, 5}), 0);  // no camera: centred
  eng::GameObject* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<eng::Camera>();
  cam->transform()->SetPosition({0, 0, -10});  // looking down +z
  struct Case {
    eng::Vec3 at;
    float low, high;
  };
  const Case cases[] = {
      {{0, 0, 0}, -0.01f, 0.01f},    // straight ahead
      {{3, 0, 0}, 0.05f, 0.6f},      // right of centre
      {{-3, 0, 0}, -0.6f, -0.05f},   // left
      {{500, 0, 0}, 0.6f, 0.6f},     // far off the right edge: the full width, no more
      {{3, 0, -20}, -0.01f, 0.01f},  // behind the camera
  };
  for (const Case& c : cases) {
    const float pan = w.manager->PanOf(c.at);
    EXPECT_GE(pan, c.low) << c.at.x << "," << c.at.z;
    EXPECT_LE(pan, c.high) << c.at.x << "," << c.at.z;
  }
  w.manager->PlayAudio("hit", {3, 0, 0}, 3);
  w.manager->PlayAudio("button", {3, 0, 0}, 3, false);  // interface sounds stay centred
  const auto plays = w.recorder->CallsOf(Kind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_GT(plays[0].pan, 0.05f);
  EXPECT_EQ(plays[1].pan, 0);
}

TEST(AudioManager, CustomSourcesStayTakenUntilGivenBack) {
  AudioWorld w;
  AudioObject* custom = w.manager->GetCustomAudio();
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->mIsInUse);
  custom->mAudioSource->clip = "roll";
  custom->mAudioSource->loop = true;
  custom->mAudioSource->Play();
  w.world.Seconds(5);
  EXPECT_TRUE(custom->mIsInUse);
  w.manager->PlayAudio("hit", {0, 0, 0}, 3);
  EXPECT_EQ(w.manager->mAudioList.size(), 2u);  // the custom one is not taken

  // A source from elsewhere is not the pool's to take.
  auto* stranger = eng::GameObject::Create("Stranger")->AddComponent<AudioObject>();
  stranger->mIsInUse = true;
  w.manager->ReturnAudio(stranger);
  EXPECT_TRUE(stranger->mIsInUse);
  w.manager->ReturnAudio(nullptr);

  w.manager->ReturnAudio(custom);
  EXPECT_FALSE(custom->mIsInUse);
  EXPECT_FALSE(custom->mAudioSource->loop);
  EXPECT_FALSE(custom->mAudioSource->isPlaying());
  w.manager->PlayAudio("coin", {0, 0, 0}, 3);
  EXPECT_EQ(w.manager->mAudioList.size(), 2u);
  EXPECT_EQ(custom->mAudioSource->clip, "coin");
}

TEST(AudioManager, MusicChoiceIgnoresAnIndexOutsideTheList) {
  AudioWorld w;
  auto* change = eng::GameObject::Create("Music")->AddComponent<AudioBGMChange>();
  change->mBGM = {"bgm"};
  for (int index : {-1, 1, 7}) change->OnClickChangeBGMIndex(index);
  EXPECT_TRUE(w.recorder->CallsOf(Kind::MusicPlay).empty());
  change->OnClickChangeBGM();
  EXPECT_EQ(w.recorder->musicClip(), "bgm");
}

// --- the whole run ----------------------------------------------------------------------------

namespace {
struct GameAudio : ::testing::Test {
  // The game to the main screen on a silent sound device that records what plays.
  void Start(gs::test::GameScenario& game) {
    game.Install(
        [this](eng::Engine& engine) { recorder = eng::AudioSystem::InstallSilent(engine)->nullDevice(); });
    ASSERT_TRUE(game.Start());
  }
  static int Managers() {
    int n = 0;
    for (eng::Scene* s : {eng::SceneManager::DontDestroyOnLoadScene(), eng::SceneManager::GetActiveScene()})
      for (const auto& o : s->objects())
        if (o && !o->IsDestroyed() && o->GetComponent<AudioManager>()) ++n;
    return n;
  }
  eng::audio::NullAudioDevice* recorder = nullptr;
};
}  // namespace

TEST_F(GameAudio, OneManagerForTheRunWithTheMusicPlaying) {
  gs::test::GameScenario game;
  Start(game);
  gs::test::TestWorld& world = game.world();
  AudioManager* m = AudioManager::mInstance;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->scene(), eng::SceneManager::DontDestroyOnLoadScene());
  EXPECT_NE(VibrateManager::mInstance, nullptr);
  EXPECT_EQ(recorder->musicClip(), "bgm");
  EXPECT_TRUE(recorder->musicAudible());

  // A later scene with its own loader makes no second manager, and the loader goes.
  eng::SceneManager::RegisterScene("Scenes/AudioLoaderAgain",
                                   [](eng::Scene&) { content::BuildAudioManagerLoader(); });
  eng::SceneManager::LoadScene("Scenes/AudioLoaderAgain", eng::LoadSceneMode::Additive);
  world.Frames(2);
  EXPECT_EQ(AudioManager::mInstance, m);
  EXPECT_EQ(Managers(), 1);
  EXPECT_EQ(eng::GameObject::Find("AudioManagerLoader"), nullptr);

  // A reload of the main screen keeps it too.
  eng::SceneManager::LoadScene("ReloadTheGame");
  ASSERT_TRUE(game.RunToMainScreen());
  EXPECT_EQ(AudioManager::mInstance, m);
  EXPECT_EQ(recorder->musicClip(), "bgm");
}

TEST_F(GameAudio, StoredSwitchesAreAppliedAtStartUp) {
  struct Case {
    const char* audio;
    const char* bgm;
    const char* vibrate;
    bool audioOn, bgmOn, vibrateOn;
  };
  const Case cases[] = {
      {"False", "False", "False", false, false, false},
      {"true", "FALSE", "True", true, false, true},
      {"damaged", "", "0", true, true, true},  // unreadable values keep the new-account defaults
  };
  for (const Case& c : cases) {
    gs::test::GameScenario game;
    game.Save("Account.AudioOn", c.audio).Save("Account.BGMOn", c.bgm).Save("Account.VibrateOn", c.vibrate);
    Start(game);
    AudioManager* m = AudioManager::mInstance;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mIsAudioOn, c.audioOn) << c.audio;
    EXPECT_EQ(m->mIsBGMOn, c.bgmOn) << c.bgm;
    EXPECT_EQ(recorder->musicAudible(), c.bgmOn) << c.bgm;
    EXPECT_EQ(recorder->musicClip(), "bgm");  // set, and waiting paused when the music is off
    ASSERT_NE(VibrateManager::mInstance, nullptr);
    EXPECT_EQ(VibrateManager::mInstance->mIsVibrateOn, c.vibrateOn) << c.vibrate;
  }
}
