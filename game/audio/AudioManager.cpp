/*
 * Plays music through one dedicated source and effects through a growing pool of reusable ones. A
 * timed effect claims a pooled source, and Update frees it when its countdown ends; a custom
 * source stays claimed until its holder gives it back. The static entry points and the small
 * components at the end go through the single live instance and stay silent when there is none.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/FlagText.h"

namespace gs {

AudioManager* AudioManager::mInstance = nullptr;
AudioManager::AudioManager() { mInstance = this; }
AudioManager::~AudioManager() {
  // A later manager may already have taken over the pointer, so only the current owner clears it.
  if (mInstance == this) mInstance = nullptr;
}

void AudioManager::Awake() {
  // The manager serves every scene of the run: it goes to the root before it is kept, so a
  // loader's parent is not kept along with it.
  if (transform()->parent()) transform()->SetParent(nullptr);
  eng::DontDestroyOnLoad(gameObject());
  eng::Audio::SetMusicVolume(mMusicLevel);
  eng::Audio::SetEffectVolume(mEffectLevel);
  music::SetPlayer(this);
}

void AudioManager::OnDestroy() { music::SetPlayer(nullptr); }

void AudioManager::SetBackgroundMusicVolume(float volume) {
  if (eng::AudioSource* bgm = mBGMAudio.Get()) bgm->SetVolume(volume);
}

// Frees timed sources whose hold has run out. Custom ones are skipped because only ReturnAudio
// ends their use.
void AudioManager::Update() {
  const float dt = eng::Time::deltaTime();
  for (const eng::Ref<AudioObject>& ref : mAudioList) {
    AudioObject* a = ref.Get();
    if (!a || !a->mIsInUse || a->mIsCustom) continue;
    a->mCurrentTime -= dt;
    if (a->mCurrentTime > 0) continue;
    a->mIsInUse = false;
    if (eng::AudioSource* s = a->mAudioSource.Get()) s->Stop();
    a->gameObject()->SetActive(false);
  }
}

// Returns a source already marked as in use, the first free one in list order. The caller must see
// that it is released, by countdown or by ReturnAudio, or the pool grows with each further
// request.
AudioObject* AudioManager::TakeSource() {
  for (const eng::Ref<AudioObject>& ref : mAudioList) {
    AudioObject* a = ref.Get();
    if (a && !a->mIsInUse) {
      a->mIsInUse = true;
      return a;
    }
  }
  // All busy: one more source, made like the first.
  const AudioObject* first = mAudioList.empty() ? nullptr : mAudioList.front().Get();
  // The first entry serves as the pattern; if it is gone or has no source, the new one keeps its
  // defaults.
  const eng::AudioSource* like = first ? first->mAudioSource.Get() : nullptr;
  eng::GameObject* go = eng::GameObject::Create("AudioObject", transform());
  auto* source = go->AddComponent<eng::AudioSource>();
  if (like) {
    source->clip = like->clip;
    source->volume = like->volume;
    source->pitch = like->pitch;
  }
  auto* made = go->AddComponent<AudioObject>();
  made->mAudioSource = source;
  mAudioList.emplace_back(made);
  made->mIsInUse = true;
  return made;
}

float AudioManager::PanOf(const eng::Vec3& position) const {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return 0;
  const eng::Vec3 vp = cam->WorldToViewportPoint(position);
  if (!(vp.z > 0)) return 0;  // behind the camera (or not a number): no side to lean to
  // Viewport x runs from 0 to 1 across the screen, so 0.75 gives 0.5, and a pan width of 0.5
  // reduces that to 0.25. Points beyond the screen edge lean no further than the pan width.
  return std::clamp((vp.x - 0.5f) * 2.0f, -1.0f, 1.0f) * std::clamp(mPanWidth, 0.0f, 1.0f);
}

// `delayTime` is how long the source stays reserved, not a wait before the sound: playback starts
// now, and Update stops whatever is still sounding when the time is up.
void AudioManager::PlayAudio(const AudioClip& audioClip, const eng::Vec3& position, float delayTime,
                             bool positional) {
  if (!mIsAudioOn) return;
  AudioObject* a = TakeSource();
  eng::AudioSource* s = a->mAudioSource.Get();
  a->mIsCustom = false;
  a->transform()->SetPosition(position);
  a->mCurrentTime = delayTime;
  // Update switches the object off after each timed sound, so it must be active again before Play.
  a->gameObject()->SetActive(true);
  if (!s) return;
  s->loop = false;
  s->clip = audioClip;
  s->pan = positional ? PanOf(position) : 0.0f;
  s->Play();
}

void AudioManager::PlayAudioSpaced(const AudioClip& audioClip, const eng::Vec3& position, float min_gap) {
  if (!mIsAudioOn || audioClip.empty()) return;
  const float now = eng::Time::time();
  auto it = mLastSpaced.find(audioClip);
  // With a gap of 0.1 and a last play at 5.0, a call at 5.05 is dropped and one at 5.12 sounds.
  // Dropped calls do not move the stored time, so a steady stream still plays once per gap. If the
  // clock reads earlier than the stored time, the sound plays.
  if (it != mLastSpaced.end() && now >= it->second && now - it->second < min_gap) return;
  mLastSpaced[audioClip] = now;
  PlayAudio(audioClip, position, kAudioHoldSeconds);
}

void AudioManager::PlayBGM(const AudioClip& clip) {
  eng::AudioSource* bgm = mBGMAudio.Get();
  if (!bgm) return;
  bgm->Stop();
  bgm->clip = clip;
  bgm->Play();
  // With music off the new clip is started and paused at once, so SetBGMOn can later resume it.
  if (!mIsBGMOn) bgm->Pause();
}

void AudioManager::StopPlayBGM() {
  if (eng::AudioSource* bgm = mBGMAudio.Get()) bgm->Stop();
}

void AudioManager::SetBGMOn(bool is_on) {
  mIsBGMOn = is_on;
  eng::AudioSource* bgm = mBGMAudio.Get();
  if (!bgm) return;
  if (is_on)
    bgm->UnPause();
  else
    bgm->Pause();
}

void AudioManager::SetAudioOn(bool is_on) {
  mIsAudioOn = is_on;
  // Off also silences what is sounding now, so the switch is heard at once.
  eng::Audio::SetEffectsOn(is_on);
}

void AudioManager::UpdateAudioSetting() {
  // A damaged value keeps the new account's choice: on.
  mIsBGMOn = flag_text::Read(account::GetString(key::kBGMOn, "True")).value_or(true);
  mIsAudioOn = flag_text::Read(account::GetString(key::kAudioOn, "True")).value_or(true);
  eng::Audio::SetEffectsOn(mIsAudioOn);
  // Goes through the setter so that a track already loaded is paused or resumed to match.
  SetBGMOn(mIsBGMOn);
}

// Hands out a source that the caller controls. Marking it custom keeps Update from reclaiming it,
// so the caller must pass it to ReturnAudio when finished.
AudioObject* AudioManager::GetCustomAudio() {
  AudioObject* a = TakeSource();
  a->mIsCustom = true;
  a->SetEnabled(true);
  a->gameObject()->SetActive(true);
  if (eng::AudioSource* s = a->mAudioSource.Get()) s->SetEnabled(true);
  return a;
}

// Puts a source back in the pool; null and objects that are not in the list are ignored. The
// caller must drop its pointer afterwards, since TakeSource may give the same object to someone
// else.
void AudioManager::ReturnAudio(AudioObject* source) {
  if (!source) return;
  const bool pooled = std::any_of(mAudioList.begin(), mAudioList.end(),
                                  [source](const eng::Ref<AudioObject>& r) { return r.Get() == source; });
  if (!pooled) return;
  // The holder may have attached it to another object; back under the manager it no longer shares
  // that object's lifetime.
  source->transform()->SetParent(transform());
  source->mIsInUse = false;
  source->mIsCustom = false;
  source->SetEnabled(true);
  if (eng::AudioSource* s = source->mAudioSource.Get()) {
    s->loop = false;
    s->Stop();
    s->SetEnabled(true);
  }
}

void AudioManager::Play(const AudioClip& clip, const eng::Vec3& position) {
  if (mInstance && !clip.empty()) mInstance->PlayAudio(clip, position, kAudioHoldSeconds);
}

void AudioManager::PlayUi(const AudioClip& clip) {
  if (mInstance && !clip.empty()) mInstance->PlayAudio(clip, eng::Vec3(0, 0, 0), kAudioHoldSeconds, false);
}

// --- loader, music choice, interface sounds ------------------------------------------------------

void AudioManagerLoader::Awake() {
  // The instance pointer is set in the manager's constructor, so later loaders find it and create
  // no second one. The loader removes itself either way.
  if (!AudioManager::mInstance) eng::Resources::Instantiate(mAudioManager, transform()->parent());
  eng::Destroy(gameObject());
}

void AudioBGMChange::Start() {
  if (mIsPlayWhenStart) OnClickChangeBGM();
}

void AudioBGMChange::OnClickChangeBGM() {
  if (mBGM.empty()) return;
  // A single loop needs no draw, which keeps the battles' random sequence as it was.
  const int n = static_cast<int>(mBGM.size());
  OnClickChangeBGMIndex(n == 1 ? 0 : eng::Random::Range(0, n));
}

void AudioBGMChange::OnClickChangeBGMIndex(int index) {
  if (index < 0 || index >= static_cast<int>(mBGM.size())) return;
  // PlayBGM restarts the music even when the same clip is already playing.
  if (AudioManager* m = AudioManager::mInstance) m->PlayBGM(mBGM[static_cast<size_t>(index)]);
}

void AudioSoundPlay::OnClickPlay() {
  if (AudioManager* m = AudioManager::mInstance)
    m->PlayAudio(mAudioClip, transform()->position(), kAudioHoldSeconds, false);
}

}  // namespace gs
