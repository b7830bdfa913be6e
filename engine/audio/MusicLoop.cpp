#include <array>

#include "engine/audio/BuiltinClips.h"
#include "engine/audio/Synth.h"

namespace eng::audio {
namespace {

using synth::Envelope;
using synth::MakeTone;
using synth::NoteHz;
using synth::Tone;
using synth::Track;
using synth::Wave;

constexpr int kBars = 16;
constexpr double kBeat = kMusicLoopSeconds / (kBars * 4.0);  // 120 bpm, four beats a bar
constexpr int kSecondHalf = 8;                               // bar where the second half begins

// One chord per bar. Root (for the bass) and three chord tones (octave 4). The first half walks
// I – V – vi – IV, the second lifts to vi and turns back home through V, so the loop's end leads
// into its start.
struct Chord {
  int bassRoot;
  std::array<int, 3> tones;
};
constexpr Chord C{48, {60, 64, 67}};
constexpr Chord G{43, {59, 62, 67}};
constexpr Chord Am{45, {60, 64, 69}};
constexpr Chord F{41, {60, 65, 69}};
constexpr std::array<Chord, kBars> kChords = {C, G, Am, F, C, G, F, G, Am, F, C, G, Am, F, G, G};

// The tune: MIDI note, start beat, length in beats.
struct MelodyNote {
  int note;
  double beat;
  double beats;
};
constexpr MelodyNote kMelody[] = {
    // First half.
    {76, 0, 1},
    {79, 1, 1},
    {84, 2, 1.5},
    {83, 3.5, 0.5},
    {83, 4, 1},
    {79, 5, 1},
    {74, 6, 1.5},
    {79, 7.5, 0.5},
    {81, 8, 1},
    {76, 9, 1},
    {84, 10, 1.5},
    {83, 11.5, 0.5},
    {81, 12, 1},
    {79, 13, 1},
    {77, 14, 1.5},
    {76, 15.5, 0.5},
    {76, 16, 0.5},
    {79, 16.5, 0.5},
    {84, 17, 1},
    {79, 18, 1},
    {76, 19, 1},
    {74, 20, 0.5},
    {79, 20.5, 0.5},
    {83, 21, 1},
    {81, 22, 1},
    {79, 23, 1},
    {81, 24, 1},
    {84, 25, 1},
    {81, 26, 1},
    {77, 27, 1},
    {79, 28, 1.5},
    {81, 29.5, 0.5},
    {83, 30, 1},
    {86, 31, 1},
    // Second half: higher, then home.
    {88, 32, 1.5},
    {86, 33.5, 0.5},
    {84, 34, 1},
    {81, 35, 1},
    {84, 36, 1.5},
    {81, 37.5, 0.5},
    {77, 38, 1},
    {81, 39, 1},
    {79, 40, 1},
    {76, 41, 1},
    {79, 42, 1},
    {84, 43, 1},
    {83, 44, 1.5},
    {81, 45.5, 0.5},
    {79, 46, 1},
    {74, 47, 1},
    {84, 48, 0.5},
    {83, 48.5, 0.5},
    {81, 49, 1},
    {76, 50, 1},
    {81, 51, 1},
    {77, 52, 0.5},
    {79, 52.5, 0.5},
    {81, 53, 1},
    {84, 54, 1},
    {81, 55, 1},
    {83, 56, 1},
    {86, 57, 1},
    {83, 58, 1},
    {79, 59, 1},
    {86, 60, 2},
    {83, 62, 1},
    {79, 63, 1},
};

void AddBass(Track& track) {
  // Root and octave bouncing in eighths; the second half pushes with a fifth before the bar line.
  constexpr int kFirst[8] = {0, 12, 7, 12, 0, 12, 7, 12};
  constexpr int kSecond[8] = {0, 0, 12, 0, 7, 0, 12, 7};
  for (int bar = 0; bar < kBars; ++bar) {
    const int* pattern = bar < kSecondHalf ? kFirst : kSecond;
    for (int step = 0; step < 8; ++step) {
      const double at = (bar * 4 + step * 0.5) * kBeat;
      Tone n = MakeTone(Wave::Triangle, at, 0.36 * kBeat, NoteHz(kChords[bar].bassRoot + pattern[step]),
                        0.34f, {0.004f, 0.08f, 0.6f, 0.05f});
      n.lowpassHz = 1200;
      track.Add(n);
    }
  }
}

void AddPad(Track& track) {
  for (int bar = 0; bar < kBars; ++bar)
    for (int note : kChords[bar].tones) {
      Tone n = MakeTone(Wave::Triangle, bar * 4 * kBeat, 3.8 * kBeat, NoteHz(note), 0.07f,
                        {0.12f, 0.5f, 0.6f, 0.25f});
      n.vibratoHz = 4.5f;
      n.vibratoCents = 6;
      track.Add(n);
    }
}

void AddArpeggio(Track& track) {
  for (int bar = 0; bar < kBars; ++bar) {
    const auto& t = kChords[bar].tones;
    // Up and back down the chord, an octave up, in sixteenths; softer and rounder in the second half.
    const int cycle[4] = {t[0] + 12, t[1] + 12, t[2] + 12, t[1] + 12};
    const bool second = bar >= kSecondHalf;
    for (int step = 0; step < 16; ++step) {
      Tone n = MakeTone(second ? Wave::Triangle : Wave::Square, (bar * 4 + step * 0.25) * kBeat, 0.14 * kBeat,
                        NoteHz(cycle[step % 4]), second ? 0.14f : 0.08f, {0.002f, 0.06f, 0.3f, 0.04f});
      n.duty = 0.25f;
      n.lowpassHz = 3200;
      track.Add(n);
    }
  }
}

void AddMelody(Track& track) {
  for (const MelodyNote& m : kMelody) {
    const double length = m.beats * kBeat * 0.85;
    Tone n =
        MakeTone(Wave::Triangle, m.beat * kBeat, length, NoteHz(m.note), 0.17f, {0.01f, 0.1f, 0.6f, 0.12f});
    n.vibratoHz = 5;
    n.vibratoCents = 8;
    track.Add(n);
    // A quiet octave above brightens it without getting shrill.
    track.Add(
        MakeTone(Wave::Sine, m.beat * kBeat, length, NoteHz(m.note + 12), 0.04f, {0.01f, 0.1f, 0.5f, 0.12f}));
  }
}

void AddKick(Track& track, double at) {
  Tone kick = MakeTone(Wave::Sine, at, 0.12, 130, 0.42f, {0.002f, 0.12f, 0.0f, 0.03f});
  kick.freqEnd = 45;
  track.Add(kick);
}

void AddSnare(Track& track, double at, float amp, uint32_t seed) {
  Tone snare = MakeTone(Wave::Noise, at, 0.09, 0, amp, {0.001f, 0.09f, 0.0f, 0.03f});
  snare.lowpassHz = 6000;
  snare.highpassHz = 400;
  snare.seed = seed;
  track.Add(snare);
  Tone body = MakeTone(Wave::Triangle, at, 0.05, 220, amp * 0.5f, {0.001f, 0.05f, 0.0f, 0.02f});
  body.freqEnd = 160;
  track.Add(body);
}

void AddHat(Track& track, double at, float amp, uint32_t seed) {
  Tone hat = MakeTone(Wave::Noise, at, 0.025, 0, amp, {0.001f, 0.025f, 0.0f, 0.01f});
  hat.highpassHz = 7000;
  hat.seed = seed;
  track.Add(hat);
}

void AddDrums(Track& track) {
  uint32_t seed = 200;
  for (int bar = 0; bar < kBars; ++bar) {
    const double bar_at = bar * 4 * kBeat;
    const bool second = bar >= kSecondHalf;
    for (int beat = 0; beat < 4; ++beat) {
      const double at = bar_at + beat * kBeat;
      if (beat % 2 == 0) AddKick(track, at);
      if (second && beat == 1) AddKick(track, at + 0.5 * kBeat);
      if (beat % 2 == 1) AddSnare(track, at, 0.16f, ++seed);
      AddHat(track, at + 0.5 * kBeat, 0.1f, ++seed);
      if (second) AddHat(track, at + 0.25 * kBeat, 0.05f, ++seed);
    }
  }
  // A little fill at the very end turns the loop round into its start.
  const double last_beat = (kBars * 4 - 1) * kBeat;
  for (int i = 1; i < 4; ++i) AddSnare(track, last_beat + i * 0.25 * kBeat, 0.08f + 0.03f * i, ++seed);
}

}  // namespace

Clip SynthesizeMusicLoop() {
  Track track = Track::Loop(kMusicLoopSeconds);
  AddBass(track);
  AddPad(track);
  AddArpeggio(track);
  AddMelody(track);
  AddDrums(track);
  return track.ToClip(std::string(kMusicLoopName), 0.7f);
}

}  // namespace eng::audio
