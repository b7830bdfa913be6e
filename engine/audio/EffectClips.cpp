#include <string>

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

// A clip before it is made: its tones and how loud it ends up.
struct Recipe {
  Track track;
  std::string name;
  float peak;
};

// A percussive envelope: no sustain, so `length` only needs to cover attack + decay.
Envelope Pluck(float attack, float decay, float release) { return {attack, decay, 0.0f, release}; }

// A punchy thump: a falling sine body with a short burst of dull noise on top.
Recipe Hit() {
  Track track;
  Tone body = MakeTone(Wave::Sine, 0, 0.10, 170, 0.9f, Pluck(0.002f, 0.10f, 0.04f));
  body.freqEnd = 55;
  track.Add(body);
  Tone crack = MakeTone(Wave::Noise, 0, 0.04, 0, 0.6f, Pluck(0.001f, 0.04f, 0.02f));
  crack.lowpassHz = 2500;
  crack.seed = 11;
  track.Add(crack);
  return {std::move(track), "hit", 0.5f};
}

// A little blaster shot: a fast falling pulse with crunchy noise.
Recipe Shot() {
  Track track;
  Tone zap = MakeTone(Wave::Square, 0, 0.16, 1100, 0.45f, Pluck(0.001f, 0.16f, 0.04f));
  zap.freqEnd = 170;
  zap.duty = 0.3f;
  zap.lowpassHz = 6000;
  track.Add(zap);
  Tone burst = MakeTone(Wave::Noise, 0, 0.08, 6000, 0.5f, Pluck(0.001f, 0.08f, 0.03f));
  burst.freqEnd = 800;
  burst.seed = 23;
  track.Add(burst);
  return {std::move(track), "shot", 0.45f};
}

// An arrow leaving the bow: a twang and a band of noise that swells and fades (the whoosh).
Recipe Arrow() {
  Track track;
  Tone whoosh = MakeTone(Wave::Noise, 0, 0.27, 0, 0.8f, {0.12f, 0.15f, 0.0f, 0.06f});
  whoosh.lowpassHz = 3200;
  whoosh.lowpassEndHz = 1800;
  whoosh.highpassHz = 700;
  whoosh.seed = 31;
  track.Add(whoosh);
  Tone twang = MakeTone(Wave::Triangle, 0, 0.12, 520, 0.35f, Pluck(0.002f, 0.12f, 0.05f));
  twang.freqEnd = 430;
  track.Add(twang);
  return {std::move(track), "arrow", 0.45f};
}

// A bomb: a sharp crack, a long rumble of closing noise and a falling sub tone.
Recipe Explosion() {
  Track track;
  Tone rumble = MakeTone(Wave::Noise, 0, 0.9, 3000, 1.0f, Pluck(0.003f, 0.9f, 0.2f));
  rumble.freqEnd = 200;
  rumble.lowpassHz = 4000;
  rumble.lowpassEndHz = 300;
  rumble.seed = 41;
  track.Add(rumble);
  Tone sub = MakeTone(Wave::Sine, 0, 0.6, 90, 0.8f, Pluck(0.002f, 0.6f, 0.2f));
  sub.freqEnd = 30;
  track.Add(sub);
  Tone crack = MakeTone(Wave::Noise, 0, 0.05, 0, 0.5f, Pluck(0.001f, 0.05f, 0.02f));
  crack.lowpassHz = 8000;
  crack.seed = 43;
  track.Add(crack);
  return {std::move(track), "explosion", 0.7f};
}

// A sparkling rising arpeggio with a gliding shimmer under it.
Recipe Magic() {
  Track track;
  const int notes[] = {76, 79, 83, 88, 91};
  for (int i = 0; i < 5; ++i) {
    Tone n = MakeTone(Wave::Sine, 0.06 * i, 0.10, NoteHz(notes[i]), 0.35f, {0.005f, 0.25f, 0.2f, 0.3f});
    n.vibratoHz = 6;
    n.vibratoCents = 15;
    track.Add(n);
  }
  Tone shimmer = MakeTone(Wave::Triangle, 0, 0.3, NoteHz(76), 0.15f, {0.1f, 0.3f, 0.3f, 0.3f});
  shimmer.freqEnd = NoteHz(88);
  track.Add(shimmer);
  return {std::move(track), "magic", 0.55f};
}

// Two teams become one: a rising sweep that lands on a bright chime.
Recipe Merge() {
  Track track;
  Tone sweep = MakeTone(Wave::Triangle, 0, 0.18, 330, 0.5f, {0.005f, 0.1f, 0.6f, 0.12f});
  sweep.freqEnd = 990;
  track.Add(sweep);
  track.Add(MakeTone(Wave::Sine, 0.16, 0.30, NoteHz(88), 0.35f, Pluck(0.002f, 0.30f, 0.1f)));
  track.Add(MakeTone(Wave::Sine, 0.16, 0.30, NoteHz(95), 0.15f, Pluck(0.002f, 0.25f, 0.1f)));
  return {std::move(track), "merge", 0.65f};
}

// The classic two-note coin.
Recipe Coin() {
  Track track;
  Tone first = MakeTone(Wave::Square, 0, 0.06, NoteHz(83), 0.3f, {0.001f, 0.02f, 0.8f, 0.01f});
  first.lowpassHz = 7000;
  track.Add(first);
  Tone second = MakeTone(Wave::Square, 0.07, 0.12, NoteHz(88), 0.3f, {0.001f, 0.05f, 0.6f, 0.15f});
  second.lowpassHz = 7000;
  track.Add(second);
  return {std::move(track), "coin", 0.3f};
}

// A soft, short click for interface buttons.
Recipe Button() {
  Track track;
  Tone tick = MakeTone(Wave::Sine, 0, 0.04, 1400, 0.6f, Pluck(0.001f, 0.04f, 0.02f));
  tick.freqEnd = 900;
  track.Add(tick);
  Tone grain = MakeTone(Wave::Noise, 0, 0.01, 0, 0.2f, Pluck(0.0005f, 0.01f, 0.005f));
  grain.lowpassHz = 5000;
  grain.seed = 53;
  track.Add(grain);
  return {std::move(track), "button", 0.45f};
}

// A short fanfare: three quick notes up to a held major chord.
Recipe Win() {
  Track track;
  const int run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    Tone n = MakeTone(Wave::Square, 0.13 * i, 0.10, NoteHz(run[i]), 0.3f, {0.005f, 0.05f, 0.7f, 0.05f});
    n.duty = 0.25f;
    n.lowpassHz = 5000;
    track.Add(n);
  }
  Tone top = MakeTone(Wave::Square, 0.39, 0.6, NoteHz(84), 0.3f, {0.005f, 0.1f, 0.7f, 0.4f});
  top.duty = 0.25f;
  top.lowpassHz = 5000;
  top.vibratoHz = 5;
  top.vibratoCents = 12;
  track.Add(top);
  for (int note : {60, 64, 67})
    track.Add(MakeTone(Wave::Triangle, 0.39, 0.6, NoteHz(note), 0.2f, {0.01f, 0.2f, 0.6f, 0.4f}));
  track.Add(MakeTone(Wave::Triangle, 0.39, 0.6, NoteHz(48), 0.35f, {0.01f, 0.2f, 0.6f, 0.4f}));
  track.Add(MakeTone(Wave::Sine, 0.45, 0.2, NoteHz(96), 0.1f, Pluck(0.002f, 0.2f, 0.1f)));
  return {std::move(track), "win", 0.7f};
}

// A sad descending line ending on a long wobbly note.
Recipe Lose() {
  Track track;
  const int line[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Tone n = MakeTone(Wave::Triangle, 0.25 * i, 0.2, NoteHz(line[i]), 0.35f, {0.01f, 0.05f, 0.8f, 0.05f});
    n.vibratoHz = 5;
    n.vibratoCents = 10;
    track.Add(n);
    Tone bass =
        MakeTone(Wave::Square, 0.25 * i, 0.2, NoteHz(line[i] - 12), 0.15f, {0.01f, 0.05f, 0.8f, 0.05f});
    bass.lowpassHz = 1200;
    track.Add(bass);
  }
  Tone last = MakeTone(Wave::Triangle, 0.75, 0.6, NoteHz(64), 0.35f, {0.01f, 0.1f, 0.8f, 0.3f});
  last.vibratoHz = 4;
  last.vibratoCents = 30;
  track.Add(last);
  Tone lastBass = MakeTone(Wave::Square, 0.75, 0.6, NoteHz(52), 0.15f, {0.01f, 0.1f, 0.8f, 0.3f});
  lastBass.lowpassHz = 1200;
  track.Add(lastBass);
  return {std::move(track), "lose", 0.65f};
}

// A team landing on the grid: a soft thud with a tiny tick of contact.
Recipe Drop() {
  Track track;
  Tone thud = MakeTone(Wave::Sine, 0, 0.15, 240, 0.8f, Pluck(0.002f, 0.15f, 0.05f));
  thud.freqEnd = 70;
  track.Add(thud);
  Tone dust = MakeTone(Wave::Noise, 0, 0.06, 0, 0.4f, Pluck(0.001f, 0.06f, 0.03f));
  dust.lowpassHz = 1200;
  dust.seed = 61;
  track.Add(dust);
  Tone tick = MakeTone(Wave::Triangle, 0, 0.03, 600, 0.15f, Pluck(0.001f, 0.03f, 0.01f));
  tick.freqEnd = 400;
  track.Add(tick);
  return {std::move(track), "drop", 0.55f};
}

// Not allowed: two low buzzes, the second a little lower.
Recipe Refuse() {
  Track track;
  const double freqs[] = {180, 160};
  for (int i = 0; i < 2; ++i) {
    Tone buzz = MakeTone(Wave::Square, 0.15 * i, 0.09, freqs[i], 0.35f, {0.003f, 0.02f, 0.8f, 0.03f});
    buzz.lowpassHz = 2000;
    track.Add(buzz);
  }
  return {std::move(track), "refuse", 0.3f};
}

// A roller spinning down: a run of ticks that slowly spread apart.
Recipe Roll() {
  Track track;
  double at = 0;
  for (int i = 0; i < 20; ++i) {
    Tone click = MakeTone(Wave::Noise, at, 0.012, 0, 0.5f, Pluck(0.0005f, 0.012f, 0.005f));
    click.lowpassHz = 6000;
    click.highpassHz = 1500;
    click.seed = 71 + static_cast<uint32_t>(i);
    track.Add(click);
    track.Add(MakeTone(Wave::Triangle, at, 0.015, 1800, 0.2f, Pluck(0.0005f, 0.015f, 0.005f)));
    at += 0.035 + 0.002 * i;
  }
  return {std::move(track), "roll", 0.5f};
}

// Something new: a rising sparkle into a bell chord.
Recipe Unlock() {
  Track track;
  const int run[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i)
    track.Add(MakeTone(Wave::Sine, 0.05 * i, 0.15, NoteHz(run[i]), 0.25f, Pluck(0.002f, 0.15f, 0.1f)));
  for (int note : {84, 88, 91}) {
    track.Add(MakeTone(Wave::Sine, 0.3, 0.8, NoteHz(note), 0.25f, Pluck(0.002f, 0.8f, 0.2f)));
    // The inharmonic partial is what makes it ring like a bell; it dies away faster.
    track.Add(MakeTone(Wave::Sine, 0.3, 0.3, NoteHz(note) * 2.76, 0.08f, Pluck(0.002f, 0.3f, 0.1f)));
  }
  Tone swell = MakeTone(Wave::Noise, 0, 0.3, 0, 0.15f, {0.25f, 0.05f, 0.0f, 0.05f});
  swell.lowpassHz = 2000;
  swell.lowpassEndHz = 8000;
  swell.seed = 97;
  track.Add(swell);
  return {std::move(track), "unlock", 0.7f};
}

// A new team card turns over: a quick swish of air and a bright two-note pluck as the face shows.
Recipe Card() {
  Track track;
  Tone swish = MakeTone(Wave::Noise, 0, 0.14, 0, 0.5f, {0.06f, 0.08f, 0.0f, 0.04f});
  swish.lowpassHz = 1500;
  swish.lowpassEndHz = 7000;
  swish.highpassHz = 500;
  swish.seed = 111;
  track.Add(swish);
  track.Add(MakeTone(Wave::Triangle, 0.12, 0.12, NoteHz(88), 0.4f, Pluck(0.002f, 0.12f, 0.1f)));
  track.Add(MakeTone(Wave::Triangle, 0.19, 0.18, NoteHz(95), 0.35f, Pluck(0.002f, 0.18f, 0.15f)));
  track.Add(MakeTone(Wave::Sine, 0.19, 0.18, NoteHz(107), 0.08f, Pluck(0.002f, 0.12f, 0.1f)));
  return {std::move(track), "card", 0.6f};
}

// A reward team lands on its cell: a heavy metal thud, a short clank and a little sparkle.
Recipe Land() {
  Track track;
  Tone thud = MakeTone(Wave::Sine, 0, 0.2, 190, 0.9f, Pluck(0.002f, 0.2f, 0.06f));
  thud.freqEnd = 50;
  track.Add(thud);
  Tone clank = MakeTone(Wave::Square, 0, 0.06, 330, 0.25f, Pluck(0.001f, 0.06f, 0.04f));
  clank.lowpassHz = 2500;
  track.Add(clank);
  Tone ring = MakeTone(Wave::Sine, 0, 0.15, 330 * 2.76, 0.12f, Pluck(0.001f, 0.15f, 0.08f));
  track.Add(ring);
  Tone dust = MakeTone(Wave::Noise, 0, 0.08, 0, 0.35f, Pluck(0.001f, 0.08f, 0.04f));
  dust.lowpassHz = 1800;
  dust.seed = 131;
  track.Add(dust);
  track.Add(MakeTone(Wave::Sine, 0.1, 0.12, NoteHz(91), 0.12f, Pluck(0.002f, 0.12f, 0.1f)));
  track.Add(MakeTone(Wave::Sine, 0.16, 0.14, NoteHz(96), 0.1f, Pluck(0.002f, 0.14f, 0.12f)));
  return {std::move(track), "land", 0.65f};
}

// The unlocked card grows: a swelling rise that opens into a ringing major chord.
Recipe Grow() {
  Track track;
  Tone rise = MakeTone(Wave::Triangle, 0, 0.3, NoteHz(60), 0.35f, {0.15f, 0.1f, 0.7f, 0.06f});
  rise.freqEnd = NoteHz(84);
  rise.vibratoHz = 7;
  rise.vibratoCents = 10;
  track.Add(rise);
  Tone air = MakeTone(Wave::Noise, 0, 0.3, 0, 0.12f, {0.25f, 0.05f, 0.0f, 0.05f});
  air.lowpassHz = 3000;
  air.lowpassEndHz = 9000;
  air.highpassHz = 1200;
  air.seed = 151;
  track.Add(air);
  for (int note : {72, 76, 79, 84}) {
    track.Add(MakeTone(Wave::Sine, 0.3, 0.5, NoteHz(note), 0.22f, Pluck(0.003f, 0.5f, 0.2f)));
    track.Add(MakeTone(Wave::Sine, 0.3, 0.2, NoteHz(note) * 2.0, 0.06f, Pluck(0.002f, 0.2f, 0.1f)));
  }
  return {std::move(track), "grow", 0.6f};
}

}  // namespace

std::vector<ClipRecipe> BuiltinRecipes() {
  std::vector<Recipe> recipes = {Hit(),  Shot(),   Arrow(), Explosion(), Magic(), Merge(),
                                 Coin(), Button(), Win(),   Lose(),      Drop(),  Refuse(),
                                 Roll(), Unlock(), Card(),  Land(),      Grow()};
  std::vector<ClipRecipe> out;
  out.reserve(recipes.size() + 1);
  for (Recipe& r : recipes) {
    const double seconds = r.track.seconds();
    out.push_back({r.name, seconds, [r = std::move(r)] { return r.track.ToClip(r.name, r.peak); }});
  }
  out.push_back({std::string(kMusicLoopName), kMusicLoopSeconds, [] { return SynthesizeMusicLoop(); }});
  return out;
}

std::vector<Clip> SynthesizeEffectClips() {
  std::vector<Clip> clips;
  for (ClipRecipe& r : BuiltinRecipes())
    if (r.name != kMusicLoopName) clips.push_back(r.make());
  return clips;
}

}  // namespace eng::audio
