#pragma once
// The game's sound: effects through a pool of sources that grows while every source is busy and
// never shrinks, each placed where its sound happens and held for a fixed time; the music on one
// source of its own that pauses where it is. One manager for the whole run (AudioManagerLoader),
// reached through mInstance; every call is skipped while it is not there.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/BackgroundMusic.h"

namespace gs {

// A clip of the engine's clip library, by name.
using AudioClip = std::string;

// Seconds a pooled source is held for an effect; every effect of the game uses it.
inline constexpr float kAudioHoldSeconds = 3.0f;

class AudioObject : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::AudioSource> mAudioSource;
  bool mIsInUse = false;
  float mCurrentTime = 0;  // seconds of play time left
  bool mIsCustom = false;  // handed out by GetCustomAudio: kept until given back
};

class AudioManager : public eng::Component, public BackgroundMusicPlayer {
 public:
  static AudioManager* mInstance;
  AudioManager();
  ~AudioManager() override;

  AudioClip mWinCip;         // battle won
  AudioClip mLoseClip;       // battle lost
  AudioClip mCarClip;        // a new team card turns to the front
  AudioClip mRobotDown;      // a reward team lands on the grid
  AudioClip mUnLockCard;     // a new kind is unlocked
  AudioClip mCardBig;        // the unlocked card grows
  AudioClip mFuseClip;       // a merged team lands on the grid
  AudioClip mStartGameClip;  // kept for the scene; nothing plays it
  AudioClip mDropClip;       // a dragged team is put down
  AudioClip mRefuseClip;     // the board refuses a move
  AudioClip mHitClip;        // a unit takes a blow
  AudioClip mArrowClip;      // an arrow leaves the bow
  AudioClip mThrowClip;      // a bomb or magic ball is thrown
  AudioClip mBombClip;       // a bomb bursts
  AudioClip mMagicClip;      // a magic ball bursts
  AudioClip mCoinClip;       // coins paid or counted
  AudioClip mButtonClip;     // interface buttons
  AudioClip mRollClip;       // a roller spins

  std::vector<eng::Ref<AudioObject>> mAudioList;  // the first entry is the template of new ones
  bool mIsBGMOn = true;
  bool mIsAudioOn = true;
  eng::Ref<eng::AudioSource> mBGMAudio;
  // How far a sound at the screen's edge leans to that side (0 keeps every sound centred).
  float mPanWidth = 0.6f;
  // Levels of the mix: the tune carries the mood without covering the hits, and a fanfare over a
  // burst over the music still stays inside the output's range.
  float mMusicLevel = 0.5f;
  float mEffectLevel = 0.8f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // The music source's own volume (a rewarded video turns it to 0 while it shows).
  void SetBackgroundMusicVolume(float volume) override;

  // Plays an effect held for `delayTime` seconds. Positional effects pan by where the world point
  // falls on the screen; interface sounds (positional false) stay centred. Dropped while effects
  // are off.
  void PlayAudio(const AudioClip& audioClip, const eng::Vec3& position, float delayTime,
                 bool positional = true);
  // PlayAudio with the usual hold, unless the same clip started less than `min_gap` game seconds
  // ago (a burst of blows is one sound per gap, not a pile-up).
  void PlayAudioSpaced(const AudioClip& audioClip, const eng::Vec3& position, float min_gap);
  void PlayBGM(const AudioClip& clip);
  void StopPlayBGM();
  void SetBGMOn(bool is_on);
  void SetAudioOn(bool is_on);
  // Reads Account.BGMOn and Account.AudioOn (start-up, after the save has been loaded).
  void UpdateAudioSetting();
  // A pooled source for the caller to play as it likes; give it back with ReturnAudio.
  AudioObject* GetCustomAudio();
  void ReturnAudio(AudioObject* source);

  // The pan of a world point: -mPanWidth at the screen's left edge .. mPanWidth at its right.
  float PanOf(const eng::Vec3& position) const;

  // PlayAudio on the manager in use with the usual hold; nothing without one.
  static void Play(const AudioClip& clip, const eng::Vec3& position);
  static void PlayUi(const AudioClip& clip);

 private:
  AudioObject* TakeSource();
  std::map<AudioClip, float, std::less<>> mLastSpaced;  // game time each spaced clip last started
};

// Makes the one manager of the run from its template, under the loader's parent, unless one
// exists; then removes its own object.
class AudioManagerLoader : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  std::string mAudioManager;  // template path
  void Awake() override;
};

// Chooses the music.
class AudioBGMChange : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  std::vector<AudioClip> mBGM;
  bool mIsPlayWhenStart = true;
  void Start() override;
  void OnClickChangeBGM();  // a random one of mBGM
  void OnClickChangeBGMIndex(int index);
};

// An interface sound (buttons).
class AudioSoundPlay : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  AudioClip mAudioClip;
  void OnClickPlay();
};

}  // namespace gs
