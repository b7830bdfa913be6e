/*
 * Mixes voices in software and appends the result to an ever-growing output buffer. Play and
 * PlayMusic only set up a Voice; sound is produced when Advance turns elapsed time into whole
 * frames and calls Render, which adds up the voices through MixVoice and then rounds and clamps
 * the sum. Changes to volume, pause or stop therefore take effect from the next rendered frame on.
 * A null clip pointer marks a voice as free.
 */
#include "engine/audio/OfflineMixerDevice.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace eng::audio {

OfflineMixerDevice::OfflineMixerDevice(int voices, int rate)
    : mRate(rate > 0 ? rate : kClipSampleRate),
      mVoices(static_cast<size_t>(std::clamp(voices, 1, kMaxVoices))) {}

void OfflineMixerDevice::Play(int voice, const Clip& clip, const VoiceParams& params) {
  if (voice < 0 || voice >= voiceCount() || clip.empty()) return;
  Voice& v = mVoices[static_cast<size_t>(voice)];
  // Only the pointer is stored, so the clip must stay alive until the voice ends, is stopped or is
  // given another clip.
  v.clip = &clip;
  v.position = 0;
  // A 22050 Hz clip at pitch 2 on a 44100 Hz output gives a step of 1.0, and at pitch 1 a step of
  // 0.5, so each clip frame then spans two output frames.
  v.step = static_cast<double>(clip.sampleRate()) * ClampPitch(params.pitch) / mRate;
  v.volume = ClampVolume(params.volume);
  PanGains(params.pan, &v.left, &v.right);
  v.loop = params.loop;
}

void OfflineMixerDevice::SetVolume(int voice, float volume) {
  if (voice >= 0 && voice < voiceCount()) mVoices[static_cast<size_t>(voice)].volume = ClampVolume(volume);
}

void OfflineMixerDevice::Stop(int voice) {
  if (voice >= 0 && voice < voiceCount()) mVoices[static_cast<size_t>(voice)].clip = nullptr;
}

void OfflineMixerDevice::StopAll() {
  for (Voice& v : mVoices) v.clip = nullptr;
}

void OfflineMixerDevice::PlayMusic(const Clip& clip, float volume, bool paused) {
  if (clip.empty()) return;
  // Starting from a fresh Voice rewinds to frame 0 and puts both side gains back to 1, as music is
  // not panned.
  mMusic = Voice{};
  mMusic.clip = &clip;
  mMusic.step = static_cast<double>(clip.sampleRate()) / mRate;
  mMusic.volume = ClampVolume(volume);
  mMusic.loop = true;
  mMusicPaused = paused;
}

void OfflineMixerDevice::SetMusicVolume(float volume) { mMusic.volume = ClampVolume(volume); }
void OfflineMixerDevice::PauseMusic() { mMusicPaused = true; }
void OfflineMixerDevice::ResumeMusic() { mMusicPaused = false; }
void OfflineMixerDevice::StopMusic() {
  mMusic.clip = nullptr;
  mMusicPaused = false;
}

bool OfflineMixerDevice::voicePlaying(int voice) const {
  return voice >= 0 && voice < voiceCount() && mVoices[static_cast<size_t>(voice)].clip != nullptr;
}

// Divides by the clip's own rate, since position counts clip frames: frame 24000 of a 48000 Hz
// clip is 0.5 s whatever the output rate is.
double OfflineMixerDevice::musicPosition() const {
  return mMusic.clip ? mMusic.position / mMusic.clip->sampleRate() : 0.0;
}

void OfflineMixerDevice::Advance(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  // The fraction of a frame is carried over, so rounding down does not make the output drift
  // behind the clock. At 44100 Hz, 0.0625 s is 2756.25 frames: 2756 are rendered and 0.25 is kept,
  // and after four such calls the saved quarters have made one extra frame.
  mOwed += static_cast<double>(seconds) * mRate;
  const auto frames = static_cast<size_t>(mOwed);
  mOwed -= static_cast<double>(frames);
  Render(frames);
}

void OfflineMixerDevice::MixVoice(Voice& v, float* mix, size_t frames) {
  const Clip& clip = *v.clip;
  const auto s = clip.samples();
  const size_t count = clip.frameCount();
  const int ch = clip.channels();
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= static_cast<double>(count)) {
      if (!v.loop) {
        v.clip = nullptr;
        return;
      }
      // Subtracting the length instead of resetting to 0 keeps the fraction, so the loop stays in
      // time: with 100 frames, position 100.5 becomes 0.5.
      v.position -= static_cast<double>(count);
    }
    // Linear interpolation between neighbouring frames; a loop reads its start after its end.
    const auto at = static_cast<size_t>(v.position);
    const double frac = v.position - static_cast<double>(at);
    size_t next = at + 1;
    // The last frame of a one-shot has no successor, so it is blended with itself, which avoids
    // reading past the samples.
    if (next >= count) next = v.loop ? 0 : at;
    const auto read = [&](size_t frame, int c) {
      return s[frame * static_cast<size_t>(ch) + static_cast<size_t>(c)];
    };
    const double l = read(at, 0) + (read(next, 0) - read(at, 0)) * frac;
    // A mono clip feeds the same value to both sides, and panning then comes from the left and
    // right gains alone.
    const double r = ch == 2 ? read(at, 1) + (read(next, 1) - read(at, 1)) * frac : l;
    mix[2 * i] += static_cast<float>(l * v.volume * v.left);
    mix[2 * i + 1] += static_cast<float>(r * v.volume * v.right);
    v.position += v.step;
  }
}

void OfflineMixerDevice::Render(size_t frames) {
  if (frames == 0) return;
  std::vector<float> mix(frames * 2, 0.0f);
  for (Voice& v : mVoices)
    if (v.clip) MixVoice(v, mix.data(), frames);
  // Paused music is skipped entirely, so its position stands still and it resumes where it left
  // off.
  if (mMusic.clip && !mMusicPaused) MixVoice(mMusic, mix.data(), frames);
  mOut.reserve(mOut.size() + mix.size());
  for (float x : mix) {
    const float rounded = std::round(x);
    // A sample that lands exactly on a limit counts as clipped too. Left and right are counted
    // separately, so one loud frame can add 2.
    if (rounded >= 32767.0f || rounded <= -32768.0f) ++mClipped;
    mOut.push_back(static_cast<int16_t>(std::clamp(rounded, -32768.0f, 32767.0f)));
  }
}

bool OfflineMixerDevice::WriteWav(const std::filesystem::path& path) const {
  return WriteWavFile(path, mRate, 2, mOut);
}

bool WriteWavFile(const std::filesystem::path& path, int rate, int channels,
                  const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // The header and samples are written byte by byte, lowest byte first, because WAV is
  // little-endian and the result must not depend on the machine's byte order.
  const auto put32 = [&](uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
  };
  const auto put16 = [&](uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
  };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  put32(36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);  // plain PCM
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(rate));
  // Bytes per second, for example 48000 × 2 channels × 2 bytes = 192000. The next field is the
  // size of one frame, 4 bytes in stereo.
  put32(static_cast<uint32_t>(rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  out.write("data", 4);
  put32(bytes);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace eng::audio
