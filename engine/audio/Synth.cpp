/*
 * Builds clips by summing tones into a float buffer. Add only stores a tone and marks the buffer
 * out of date; the next samples or ToClip call clears it and renders every tone again. Render runs
 * each sample through oscillator or noise, low-pass, high-pass and envelope, in that order, then
 * adds it to what is there. The buffer is a mutable cache, so even these const calls may write,
 * and a track shared between threads needs outside locking.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::audio::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Envelope level before the release, `t` seconds into the tone.
double HeldLevel(const Envelope& e, double t) {
  const double a = std::max(0.0f, e.attack);
  const double d = std::max(0.0f, e.decay);
  const double s = std::clamp(e.sustain, 0.0f, 1.0f);
  // A zero attack never reaches this division, since t is not negative; a zero decay is skipped
  // below in the same way.
  if (t < a) return t / a;
  if (t < a + d) {
    const double x = 1.0 - (t - a) / d;  // 1 → 0 over the decay
    // Squaring makes the fall fast at first: with sustain 0.7, halfway through the decay the level
    // is 0.7 + 0.3 * 0.25 = 0.775.
    return s + (1.0 - s) * x * x;
  }
  return s;
}

double EnvelopeLevel(const Envelope& e, double length, double t) {
  if (t < length) return HeldLevel(e, t);
  const double r = std::max(0.0f, e.release);
  if (r <= 0) return 0;
  const double x = 1.0 - (t - length) / r;
  if (x <= 0) return 0;
  // The release starts from the level held at `length`, so a tone let go during its attack or
  // decay fades without a jump.
  return HeldLevel(e, length) * x * x;
}

// Expects phase in [0, 1), which Render maintains. The triangle starts at -1 and peaks at 1 in
// mid-period.
double Oscillator(Wave wave, double phase, float duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Square:
      // The clamp leaves both levels in every period; a duty of 0 or 1 would give a constant.
      return phase < std::clamp(duty, 0.05f, 0.95f) ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * phase - 1.0;
    case Wave::Noise:
      return 0;  // handled by the caller
  }
  return 0;
}

// Share of the gap to the input that a one-pole filter closes per sample: 1000 Hz at a rate of
// 44100 gives about 0.133. A result of 1 follows the input exactly.
double OnePoleCoefficient(double cutoffHz, int rate) {
  if (cutoffHz <= 0) return 1.0;
  return 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
}

struct XorShift {
  uint32_t state;
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced.
  explicit XorShift(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}
  double Next() {  // uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

}  // namespace

Tone MakeTone(Wave wave, double start, double length, double freq, float amp, Envelope env) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.length = length;
  t.freq = freq;
  t.amp = amp;
  t.env = env;
  return t;
}

// Twelve notes double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

double ToneSeconds(const Tone& tone) { return std::max(0.0, tone.length) + std::max(0.0f, tone.env.release); }

Track::Track(int sampleRate) : mRate(sampleRate > 0 ? sampleRate : kClipSampleRate) {}

Track Track::Loop(double seconds, int sampleRate) {
  Track track(sampleRate);
  track.mLoop = true;
  // At least one sample, because Render takes a position modulo the buffer size.
  track.mLength = static_cast<size_t>(std::max(1.0, std::round(seconds * track.mRate)));
  return track;
}

void Track::Add(const Tone& tone) {
  // Written as negated comparisons so that NaN is rejected along with negative values.
  if (!(tone.start >= 0) || !(tone.length >= 0) || !(tone.freq >= 0)) return;
  const auto count = static_cast<size_t>(std::ceil(ToneSeconds(tone) * mRate));
  const auto first = static_cast<size_t>(std::llround(tone.start * mRate));
  // Render divides by this count, so a tone without samples must not be stored.
  if (count == 0) return;
  // At 8000 Hz a tone with start 0.5, length 0.25 and release 0.125 has first 4000 and count 3000,
  // so the track grows to 7000 samples. A loop keeps its length.
  if (!mLoop) mLength = std::max(mLength, first + count);
  mTones.push_back(tone);
  mRendered = false;
}

double Track::seconds() const { return static_cast<double>(mLength) / mRate; }

const std::vector<float>& Track::samples() const {
  if (!mRendered) {
    mSamples.assign(mLength, 0.0f);
    for (const Tone& tone : mTones) Render(tone);
    mRendered = true;
  }
  return mSamples;
}

// Needs mSamples already sized to mLength. It must compute count and first exactly as Add does, or
// a one-shot tone could run past the buffer.
void Track::Render(const Tone& tone) const {
  const auto count = static_cast<size_t>(std::ceil(ToneSeconds(tone) * mRate));
  const auto first = static_cast<size_t>(std::llround(tone.start * mRate));

  const double freqEnd = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
  // The exponential glide as a per-sample factor: cheaper than an exp per sample.
  const double glideStep = tone.freq > 0 && freqEnd > 0
                               ? std::exp(std::log(freqEnd / tone.freq) / static_cast<double>(count))
                               : 1.0;
  const double lpStart = tone.lowpassHz;
  const double lpEnd = tone.lowpassEndHz > 0 ? tone.lowpassEndHz : tone.lowpassHz;
  const double hpCoef = OnePoleCoefficient(tone.highpassHz, mRate);
  double lpCoef = OnePoleCoefficient(lpStart, mRate);
  XorShift noise(tone.seed);
  double phase = 0;
  // Drawn before the loop so that held noise sounds from the first sample, not only after the
  // phase first wraps.
  double held = noise.Next();
  double lowpassed = 0;
  double highpassBase = 0;
  double glided = tone.freq;
  size_t at = mLoop ? first % mSamples.size() : first;
  const bool vibrato = tone.vibratoHz > 0 && tone.vibratoCents != 0;

  for (size_t i = 0; i < count; ++i, glided *= glideStep) {
    const double t = static_cast<double>(i) / mRate;
    double freq = glided;
    if (vibrato) {
      // A few cents at most, so 2^x ≈ 1 + x·ln2 + (x·ln2)²/2 is plenty.
      const double x = tone.vibratoCents / 1200.0 * std::numbers::ln2 * std::sin(kTwoPi * tone.vibratoHz * t);
      freq *= 1.0 + x + 0.5 * x * x;
    }

    double x;
    if (tone.wave == Wave::Noise) {
      if (freq <= 0) {
        x = noise.Next();
      } else {
        // Each wrap of the phase draws a new value: 11025 Hz at a rate of 44100 holds each one for
        // four samples.
        phase += freq / mRate;
        if (phase >= 1.0) {
          phase -= std::floor(phase);
          held = noise.Next();
        }
        x = held;
      }
    } else {
      x = Oscillator(tone.wave, phase, tone.duty);
      phase += freq / mRate;
      if (phase >= 1.0) phase -= std::floor(phase);
    }

    if (lpStart > 0) {
      if (lpEnd != lpStart && i % 32 == 0)  // a sweep moves slowly; refresh the cutoff now and then
        lpCoef = OnePoleCoefficient(lpStart + (lpEnd - lpStart) * static_cast<double>(i) / count, mRate);
      lowpassed += lpCoef * (x - lowpassed);
      x = lowpassed;
    }
    if (tone.highpassHz > 0) {
      // The high-pass is the input minus a low-passed copy of itself.
      highpassBase += hpCoef * (x - highpassBase);
      x -= highpassBase;
    }

    // The envelope comes after the filters, so whatever they still hold fades out with the tone.
    const double value = x * tone.amp * EnvelopeLevel(tone.env, tone.length, t);
    if (at == mSamples.size()) at = 0;  // only a loop gets here: its tail wraps round
    mSamples[at++] += static_cast<float>(value);
  }
}

Clip Track::ToClip(std::string name, float peak) const {
  // Called for its effect: it brings mSamples up to date before the peak is measured.
  samples();
  float loudest = 0;
  for (float s : mSamples) loudest = std::max(loudest, std::abs(s));
  // A loudest sample of 0.5 and a peak of 0.85 give a gain of 1.7. Silence gets 0, which avoids
  // dividing by zero.
  const double gain = loudest > 0 ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0;
  std::vector<int16_t> pcm(mSamples.size());
  for (size_t i = 0; i < mSamples.size(); ++i) {
    const double v = std::clamp(mSamples[i] * gain, -1.0, 1.0) * 32767.0;
    pcm[i] = static_cast<int16_t>(std::lround(v));
  }
  return Clip(std::move(name), mRate, std::move(pcm), 1);
}

}  // namespace eng::audio::synth
