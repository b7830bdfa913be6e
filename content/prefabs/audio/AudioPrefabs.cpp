/*
 * Registers the builder of the sound manager's object tree and makes the scene objects that load
 * it and choose the music. The builder and the loader are tied together by kAudioManagerTemplate
 * alone, so both must use the same key.
 */
#include "content/prefabs/audio/AudioPrefabs.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/BuiltinClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrateManager.h"

namespace gs::content {

void RegisterAudioTemplates() {
  // The builder captures nothing, so it does not depend on anything local to this call.
  eng::Resources::Register(kAudioManagerTemplate, [] {
    eng::GameObject* go = eng::GameObject::Create("AudioManager");
    auto* m = go->AddComponent<AudioManager>();
    m->mWinCip = "win";
    m->mLoseClip = "lose";
    m->mCarClip = "card";
    m->mRobotDown = "land";
    m->mUnLockCard = "unlock";
    m->mCardBig = "grow";
    m->mFuseClip = "merge";
    m->mStartGameClip = "button";
    m->mDropClip = "drop";
    m->mRefuseClip = "refuse";
    m->mHitClip = "hit";
    m->mArrowClip = "arrow";
    m->mThrowClip = "shot";
    m->mBombClip = "explosion";
    m->mMagicClip = "magic";
    m->mCoinClip = "coin";
    m->mButtonClip = "button";
    m->mRollClip = "roll";

    eng::GameObject* first = eng::GameObject::Create("AudioObject", go->transform());
    auto* source = first->AddComponent<eng::AudioSource>();
    auto* pooled = first->AddComponent<AudioObject>();
    // The pooled object is handed its source explicitly, then switched off and listed as the
    // pool's first entry.
    pooled->mAudioSource = source;
    first->SetActive(false);
    m->mAudioList.emplace_back(pooled);

    eng::GameObject* bgm = eng::GameObject::Create("BGM", go->transform());
    auto* music = bgm->AddComponent<eng::AudioSource>();
    // Music gets a source of its own on a separate child, outside the pooled list, marked as music
    // and looping.
    music->music = true;
    music->loop = true;
    m->mBGMAudio = music;

    go->AddComponent<VibrateManager>();
    return go;
  });
}

void BuildAudioManagerLoader() {
  eng::GameObject::Create("AudioManagerLoader")->AddComponent<AudioManagerLoader>()->mAudioManager =
      kAudioManagerTemplate;
}

void BuildMainScreenMusic() {
  auto* change = eng::GameObject::Create("AudioBGMChange")->AddComponent<AudioBGMChange>();
  // The choice is a list; here it holds a single track.
  change->mBGM = {std::string(eng::audio::kMusicLoopName)};
  change->mIsPlayWhenStart = true;
}

}  // namespace gs::content
