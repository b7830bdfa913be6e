#include <array>

#include "engine/audio/BuiltinClips.h"
#include "engine/audio/Synth.h"

namespace eng::audio {
namespace {

using synth::Envelope;
using synth::NoteHz;
using synth::Tone;
using synth::Track;
using synth::Wave;

constexpr double kBeat = kMusicLoopSeconds / 16.0;  // 120 bpm, four bars of four beats

// One bar per chord: I – V – vi – IV in C. Root (for the bass) and three chord tones (octave 4).
struct Chord {
  int bassRoot;
  std::array<int, 3> tones;
};
constexpr std::array<Chord, 4> kChords = {{
    {48, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {45, {60, 64, 69}},  // Am
    {41, {60, 65, 69}},  // F
}};

// A small tune over the chords: MIDI note, start beat, length in beats.
struct MelodyNote {
  int note;
  double beat;
  double beats;
};
constexpr std::array<MelodyNote, 16> kMelody = {{
    {76, 0, 1}, {79, 1, 1}, {84, 2, 1.5}, {83, 3.5, 0.5},
    {79, 4, 1}, {74, 5, 1}, {79, 6, 1.5}, {81, 7.5, 0.5},
    {84, 8, 1}, {81, 9, 1}, {76, 10, 1.5}, {79, 11.5, 0.5},
    {77, 12, 1}, {81, 13, 1}, {79, 14, 1.5}, {77, 15.5, 0.5},
}};

Tone Make(Wave wave, double start, double length, double freq, float amp, Envelope env) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.length = length;
  t.freq = freq;
  t.amp = amp;
  t.env = env;
  return t;
}

void AddBass(Track& track) {
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& chord = kChords[bar];
    // Root on the beat, fifth or octave on the off-beat: a bouncy eighth-note line.
    const int pattern[8] = {0, 12, 7, 12, 0, 12, 7, 12};
    for (int step = 0; step < 8; ++step) {
      const double at = (bar * 4 + step * 0.5) * kBeat;
      track.Add(Make(Wave::Triangle, at, 0.36 * kBeat, NoteHz(chord.bassRoot + pattern[step]), 0.35f,
                     {0.005f, 0.08f, 0.6f, 0.05f}));
    }
  }
}

void AddPad(Track& track) {
  for (int bar = 0; bar < 4; ++bar)
    for (int note : kChords[bar].tones)
      track.Add(Make(Wave::Triangle, bar * 4 * kBeat, 3.8 * kBeat, NoteHz(note), 0.08f, {0.08f, 0.4f, 0.5f, 0.2f}));
}

void AddArpeggio(Track& track) {
  for (int bar = 0; bar < 4; ++bar) {
    const auto& t = kChords[bar].tones;
    // Up and back down the chord, an octave up, in sixteenths.
    const int cycle[4] = {t[0] + 12, t[1] + 12, t[2] + 12, t[1] + 12};
    for (int step = 0; step < 16; ++step) {
      Tone n = Make(Wave::Square, (bar * 4 + step * 0.25) * kBeat, 0.16 * kBeat, NoteHz(cycle[step % 4]), 0.12f,
                    {0.002f, 0.06f, 0.3f, 0.04f});
      n.duty = 0.25f;
      n.lowpassHz = 4000;
      track.Add(n);
    }
  }
}

void AddMelody(Track& track) {
  for (const MelodyNote& m : kMelody) {
    Tone n = Make(Wave::Sine, m.beat * kBeat, m.beats * kBeat * 0.85, NoteHz(m.note), 0.16f, {0.01f, 0.1f, 0.6f, 0.1f});
    n.vibratoHz = 5;
    n.vibratoCents = 8;
    track.Add(n);
    // A quiet octave above brightens it without getting shrill.
    track.Add(Make(Wave::Triangle, m.beat * kBeat, m.beats * kBeat * 0.85, NoteHz(m.note + 12), 0.04f,
                   {0.01f, 0.1f, 0.5f, 0.1f}));
  }
}

void AddDrums(Track& track) {
  for (int beat = 0; beat < 16; ++beat) {
    const double at = beat * kBeat;
    if (beat % 2 == 0) {
      Tone kick = Make(Wave::Sine, at, 0.12, 120, 0.4f, {0.002f, 0.12f, 0.0f, 0.03f});
      kick.freqEnd = 45;
      track.Add(kick);
    } else {
      Tone snare = Make(Wave::Noise, at, 0.08, 0, 0.18f, {0.001f, 0.08f, 0.0f, 0.03f});
      snare.lowpassHz = 5000;
      snare.highpassHz = 300;
      snare.seed = 200 + static_cast<uint32_t>(beat);
      track.Add(snare);
    }
    Tone hat = Make(Wave::Noise, at + 0.5 * kBeat, 0.03, 0, 0.12f, {0.001f, 0.03f, 0.0f, 0.01f});
    hat.highpassHz = 6000;
    hat.seed = 300 + static_cast<uint32_t>(beat);
    track.Add(hat);
  }
}

}  // namespace

Clip SynthesizeMusicLoop() {
  Track track = Track::Loop(kMusicLoopSeconds);
  AddBass(track);
  AddPad(track);
  AddArpeggio(track);
  AddMelody(track);
  AddDrums(track);
  return track.ToClip(std::string(kMusicLoopName), 0.8f);
}

}  // namespace eng::audio
