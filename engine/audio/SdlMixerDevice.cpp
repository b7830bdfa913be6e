/*
 * Plays clips through SDL_mixer, with one mixer channel per voice and one more for music. Open
 * starts SDL audio and the mixer, then hands the actual output format to the constructor. Chunk
 * converts a clip to that format at the wanted pitch and caches the result, so Prepare can do the
 * slow work before Play needs it. The music and the channels use raw pointers into this cache, so
 * MakeRoom may only evict chunks that InUse reports as idle. The destructor undoes it all in
 * reverse order.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/log/Log.h"

namespace eng::audio {
namespace {

bool gDeviceOpen = false;  // SDL_mixer has one output per process

// Maps the clamped volume to SDL_mixer's integer scale, whose top is 128, so 0.5 becomes 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

// Rounds the pitch to hundredths so that nearly equal pitches share one cached chunk: 1.004 and
// 1.0 both give 100. The conversion uses this key too, so what is heard is the rounded pitch.
int PitchKey(float pitch) { return static_cast<int>(std::lround(ClampPitch(pitch) * 100.0f)); }

bool IsSilentDriver(const char* name) {
  return name != nullptr && (SDL_strcasecmp(name, "dummy") == 0 || SDL_strcasecmp(name, "disk") == 0);
}

}  // namespace

// One cached conversion. The destructor body runs before the members are destroyed, so the chunk
// is freed, and its channels halted, while pcm still exists. Entries are held by unique_ptr, so
// their addresses stay put when the cache vector grows or erases.
struct SdlMixerDevice::Converted {
  uint64_t serial = 0;
  int pitchKey = 100;
  uint64_t lastUse = 0;
  std::vector<uint8_t> pcm;  // owned here; the chunk only points at it
  Mix_Chunk* chunk = nullptr;
  ~Converted() {
    if (chunk != nullptr) Mix_FreeChunk(chunk);  // halts any channel still playing it
  }
};

// Returns null with a reason in error, if given, when no usable output exists. Each failure after
// SDL audio has started must undo what was opened so far, because no object exists yet whose
// destructor would do it.
std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(const AudioConfig& config, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlMixerDevice> {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  if (gDeviceOpen) return fail("the sound device is already open");

  // Override priority makes the configured driver win over the environment variable. The hint is
  // reset right after the start, so later audio starts in this process are not bound to it.
  if (!config.driver.empty())
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, config.driver.c_str(), SDL_HINT_OVERRIDE);
  const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!config.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initResult != 0) return fail(std::string("no audio driver: ") + SDL_GetError());

  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver == nullptr || (IsSilentDriver(driver) && !config.acceptSilentDrivers)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::string("no sound output (driver ") + (driver != nullptr ? driver : "none") + ")");
  }
  std::string driverName = driver;

  const int rate = std::clamp(config.sampleRate, 8000, 192000);
  const int buffer = std::clamp(config.bufferFrames, 256, 8192);
  // The device may change the rate and channel count but not the sample format. That is why the
  // real values are queried below and passed on: Chunk must convert to what the mixer runs at, not
  // to what was asked for.
  if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, buffer, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    // The message is copied before the shutdown calls, which could replace SDL's error text.
    std::string why = std::string("cannot open the sound device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::move(why));
  }
  int outRate = 0;
  Uint16 outFormat = 0;
  int outChannels = 0;
  if (Mix_QuerySpec(&outRate, &outFormat, &outChannels) == 0 || outRate <= 0 || outChannels <= 0) {
    std::string why = std::string("the sound device gave no format: ") + Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::move(why));
  }
  const int voices = std::clamp(config.voices, 1, kMaxVoices);
  // The extra channel is for music. With 16 voices, effects use channels 0 to 15 and music uses
  // 16, so no valid voice number can reach it.
  Mix_AllocateChannels(voices + 1);
  gDeviceOpen = true;
  return std::unique_ptr<SdlMixerDevice>(
      new SdlMixerDevice(voices, outRate, outFormat, outChannels, std::move(driverName)));
}

SdlMixerDevice::SdlMixerDevice(int voices, int rate, uint16_t format, int channels, std::string driver)
    : mVoices(voices),
      mMusicChannel(voices),
      mRate(rate),
      mFormat(format),
      mChannels(channels),
      mDriver(std::move(driver)) {
  Log::Info("audio: {} Hz, {} channels, {} voices, driver {}", mRate, mChannels, mVoices, mDriver);
}

SdlMixerDevice::~SdlMixerDevice() {
  // Halting everything first means that no channel is still reading a chunk when the cache is
  // cleared. The open flag is cleared last, once a new Open can succeed.
  Mix_HaltChannel(-1);
  mMusicChunk = nullptr;
  mCache.clear();  // chunks go before the device that plays them
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gDeviceOpen = false;
}

bool SdlMixerDevice::InUse(const Mix_Chunk* chunk) const {
  // The music chunk counts as busy even when paused or not yet started, since ResumeMusic will
  // still need it.
  if (chunk == mMusicChunk) return true;
  // Mix_GetChunk can still return the last chunk of a finished channel, so Mix_Playing is asked as
  // well; otherwise old sounds would block eviction.
  for (int ch = 0; ch < mVoices; ++ch)
    if (Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == chunk) return true;
  return false;
}

// Drops the least recently used idle chunk once the cache is full, at most one per call.
void SdlMixerDevice::MakeRoom() {
  if (mCache.size() < kCacheLimit) return;
  auto oldest = mCache.end();
  for (auto it = mCache.begin(); it != mCache.end(); ++it) {
    if (InUse((*it)->chunk)) continue;
    if (oldest == mCache.end() || (*it)->lastUse < (*oldest)->lastUse) oldest = it;
  }
  if (oldest != mCache.end()) mCache.erase(oldest);  // everything busy: let the cache grow for now
}

// Returns the cached chunk for this clip and pitch, or converts it now; null means empty or
// failed. The pointer belongs to the cache and may be freed by a later call that needs room,
// unless it is playing or set as the music by then.
Mix_Chunk* SdlMixerDevice::Chunk(const Clip& clip, float pitch) {
  if (clip.empty()) return nullptr;
  const int key = PitchKey(pitch);
  for (auto& c : mCache) {
    if (c->serial == clip.serial() && c->pitchKey == key) {
      c->lastUse = ++mUseClock;
      return c->chunk;
    }
  }

  const size_t bytes = clip.samples().size() * sizeof(int16_t);
  // SDL takes byte counts as int, so an oversized clip is refused before the casts below.
  if (bytes > static_cast<size_t>(INT_MAX / 8)) {
    Log::Warn("audio: clip '{}' is too long to play", clip.name());
    return nullptr;
  }
  // Reading the clip as if it were recorded at rate × pitch is what resamples it to the pitch.
  const int sourceRate = static_cast<int>(static_cast<int64_t>(clip.sampleRate()) * key / 100);
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), sourceRate,
                                               mFormat, static_cast<Uint8>(mChannels), mRate);
  if (stream == nullptr) {
    Log::Warn("audio: cannot convert clip '{}': {}", clip.name(), SDL_GetError());
    return nullptr;
  }
  auto converted = std::make_unique<Converted>();
  // If either step fails, pcm stays empty and the check further down reports it. The flush is
  // needed to get the tail that the resampler still holds back.
  if (SDL_AudioStreamPut(stream, clip.samples().data(), static_cast<int>(bytes)) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    converted->pcm.resize(static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
    const int got =
        SDL_AudioStreamGet(stream, converted->pcm.data(), static_cast<int>(converted->pcm.size()));
    converted->pcm.resize(static_cast<size_t>(std::max(0, got)));
  }
  SDL_FreeAudioStream(stream);
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(mFormat) / 8 * mChannels);
  // Cuts off a partial frame at the end: in 16-bit stereo a frame is 4 bytes, so 4098 bytes become
  // 4096.
  converted->pcm.resize(converted->pcm.size() - converted->pcm.size() % frameBytes);
  if (converted->pcm.empty()) {
    Log::Warn("audio: converting clip '{}' gave no sound", clip.name());
    return nullptr;
  }
  // This call does not copy or convert the bytes, so they must already be in the output format and
  // pcm must not be resized from here on.
  converted->chunk = Mix_QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
  if (converted->chunk == nullptr) {
    Log::Warn("audio: no chunk for clip '{}': {}", clip.name(), Mix_GetError());
    return nullptr;
  }
  converted->serial = clip.serial();
  converted->pitchKey = key;
  converted->lastUse = ++mUseClock;
  // Runs before the new entry is added, so the chunk about to be returned cannot be the one
  // evicted.
  MakeRoom();
  mCache.push_back(std::move(converted));
  return mCache.back()->chunk;
}

void SdlMixerDevice::Prepare(const Clip& clip, float pitch) { Chunk(clip, pitch); }

void SdlMixerDevice::Play(int voice, const Clip& clip, const VoiceParams& params) {
  if (!ValidVoice(voice)) return;
  // Looked up before the halt, so a clip that cannot be converted leaves the voice's current sound
  // playing.
  Mix_Chunk* chunk = Chunk(clip, params.pitch);
  if (chunk == nullptr) return;
  // SDL_mixer drops a channel's effects, panning among them, when its sound ends or is replaced.
  // Halting first keeps the panning set below from being lost when the new sound starts.
  Mix_HaltChannel(voice);
  Mix_Volume(voice, MixerVolume(params.volume));
  float left = 1;
  float right = 1;
  PanGains(params.pan, &left, &right);
  Mix_SetPanning(voice, static_cast<Uint8>(std::lround(left * 255)),
                 static_cast<Uint8>(std::lround(right * 255)));
  if (Mix_PlayChannel(voice, chunk, params.loop ? -1 : 0) < 0)
    Log::Debug("audio: voice {} did not start: {}", voice, Mix_GetError());
}

void SdlMixerDevice::SetVolume(int voice, float volume) {
  if (ValidVoice(voice)) Mix_Volume(voice, MixerVolume(volume));
}

void SdlMixerDevice::Stop(int voice) {
  if (ValidVoice(voice)) Mix_HaltChannel(voice);
}

void SdlMixerDevice::StopAll() {
  // Goes channel by channel, because halting -1 would silence the music as well.
  for (int ch = 0; ch < mVoices; ++ch) Mix_HaltChannel(ch);
}

bool SdlMixerDevice::IsVoicePlaying(int voice) const { return ValidVoice(voice) && Mix_Playing(voice) != 0; }

bool SdlMixerDevice::IsMusicPlaying() const {
  // Mix_Playing also reports a paused channel as playing, so the pause flag is tested separately.
  return mMusicStarted && !mMusicPaused && Mix_Playing(mMusicChannel) != 0;
}

void SdlMixerDevice::PlayMusic(const Clip& clip, float volume, bool paused) {
  // The channel must be silent before its pointer is cleared, because InUse does not look at the
  // music channel itself. An empty or unconvertible clip therefore ends the old music and leaves
  // silence.
  Mix_HaltChannel(mMusicChannel);
  mMusicChunk = nullptr;  // so the lookup below may make room by dropping the old music
  mMusicChunk = Chunk(clip, 1.0f);
  mMusicVolume = ClampVolume(volume);
  mMusicPaused = paused;
  mMusicStarted = false;
  if (mMusicChunk == nullptr || paused) return;  // a paused start begins on the first resume
  Mix_Volume(mMusicChannel, MixerVolume(mMusicVolume));
  mMusicStarted = Mix_PlayChannel(mMusicChannel, mMusicChunk, -1) >= 0;
}

void SdlMixerDevice::SetMusicVolume(float volume) {
  mMusicVolume = ClampVolume(volume);
  Mix_Volume(mMusicChannel, MixerVolume(mMusicVolume));
}

void SdlMixerDevice::PauseMusic() {
  mMusicPaused = true;
  // Music that has not started needs only the flag.
  if (mMusicStarted) Mix_Pause(mMusicChannel);
}

void SdlMixerDevice::ResumeMusic() {
  mMusicPaused = false;
  if (mMusicChunk == nullptr) return;
  if (mMusicStarted) {
    Mix_Resume(mMusicChannel);
    return;
  }
  // Reached when the music was set while paused, or when an earlier start failed, so resuming also
  // retries it. The stored volume is applied again before the first sound.
  Mix_Volume(mMusicChannel, MixerVolume(mMusicVolume));
  mMusicStarted = Mix_PlayChannel(mMusicChannel, mMusicChunk, -1) >= 0;
}

void SdlMixerDevice::StopMusic() {
  Mix_HaltChannel(mMusicChannel);
  // The converted music stays cached but may now be evicted; playing the same clip again before
  // that skips the conversion.
  mMusicChunk = nullptr;
  mMusicStarted = false;
  mMusicPaused = false;
}

}  // namespace eng::audio
