#pragma once
// The built-in sound set, synthesized in code so the build ships no audio files. Effects are short
// one-shots that start and end at silence; "bgm" is a seamless loop. Each is a recipe, made the
// first time it is played (see ClipLibrary).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Clip.h"

namespace eng::audio {

inline constexpr std::array<std::string_view, 17> kBuiltinEffectNames = {
    "hit",  "shot", "arrow",  "explosion", "magic",  "merge", "coin", "button", "win",
    "lose", "drop", "refuse", "roll",      "unlock", "card",  "land", "grow"};
inline constexpr std::string_view kMusicLoopName = "bgm";
inline constexpr double kMusicLoopSeconds = 32.0;  // sixteen bars at 120 beats per minute

struct ClipRecipe {
  std::string name;
  double seconds = 0;  // exact length of what `make` gives
  std::function<Clip()> make;
};

// Every effect of kBuiltinEffectNames, in that order, then the music loop.
std::vector<ClipRecipe> BuiltinRecipes();
// The same, made now.
std::vector<Clip> SynthesizeEffectClips();
// A cheerful loop in two halves over changing chords: bass, pad, arpeggio, melody and drums.
Clip SynthesizeMusicLoop();

}  // namespace eng::audio
