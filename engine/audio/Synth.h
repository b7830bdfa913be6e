#pragma once
// A tiny additive synthesizer for the built-in clips: tones with an envelope, an exponential pitch
// glide, vibrato and one-pole filters, summed into a float track and normalised to 16-bit. Pure and
// deterministic (noise comes from a seeded xorshift), so two runs give the same samples.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"

namespace eng::audio::synth {

enum class Wave : uint8_t {
  Sine,
  Triangle,
  Square,  // pulse with `duty`
  Saw,
  Noise,  // white; with freq > 0 sample-and-hold at that rate (crunchier, "pitched" noise)
};

// Attack rises linearly to 1, decay falls (fast, then slow) to `sustain`, which holds until the
// tone's length; release falls from wherever the level is to 0. Seconds, level 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

struct Tone {
  double start = 0;     // seconds from the start of the track
  double length = 0.1;  // seconds until the release begins
  double freq = 440;    // Hz at the start
  double freqEnd = 0;   // Hz at the end of the release (exponential glide); 0 keeps `freq`
  Wave wave = Wave::Sine;
  float amp = 0.5f;   // peak amplitude before normalisation
  float duty = 0.5f;  // Square: fraction of the period that is high
  Envelope env;
  float vibratoHz = 0;
  float vibratoCents = 0;
  float lowpassHz = 0;     // one-pole low-pass; 0 = off
  float lowpassEndHz = 0;  // cutoff at the end of the release (linear sweep); 0 keeps `lowpassHz`
  float highpassHz = 0;    // one-pole high-pass; 0 = off
  uint32_t seed = 1;       // Noise
};

// A tone with the fields every recipe sets; the rest (glide, filters, vibrato) keep their defaults.
Tone MakeTone(Wave wave, double start, double length, double freq, float amp, Envelope env);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

// Seconds from a tone's start to the end of its release.
double ToneSeconds(const Tone& tone);

class Track {
 public:
  // A one-shot track grows to fit its tones.
  explicit Track(int sampleRate = kClipSampleRate);
  // A loop of fixed length: tails that run past the end wrap round to the start, so the loop joins
  // without a click.
  static Track Loop(double seconds, int sampleRate = kClipSampleRate);

  // Tones are only noted here; the samples are worked out when first asked for, so a recipe of a
  // clip costs nothing until somebody wants to hear it.
  void Add(const Tone& tone);
  int sampleRate() const { return mRate; }
  double seconds() const;  // the length the samples will have
  const std::vector<float>& samples() const;

  // Scaled so the loudest sample reaches `peak` (0..1 of full scale), then rounded to 16 bits. A
  // silent track stays silent.
  Clip ToClip(std::string name, float peak = 0.85f) const;

 private:
  void Render(const Tone& tone) const;

  int mRate;
  bool mLoop = false;
  size_t mLength = 0;  // samples
  std::vector<Tone> mTones;
  mutable bool mRendered = false;
  mutable std::vector<float> mSamples;
};

}  // namespace eng::audio::synth
