#pragma once
// The built-in sound set, synthesized in code at start-up so the build ships no audio files.
// Effects are short one-shots that start and end at silence; "bgm" is a seamless loop.
#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/Clip.h"

namespace eng::audio {

inline constexpr std::array<std::string_view, 14> kBuiltinEffectNames = {
    "hit",  "shot", "arrow", "explosion", "magic", "merge", "coin",
    "button", "win", "lose", "drop", "refuse", "roll", "unlock"};
inline constexpr std::string_view kMusicLoopName = "bgm";
inline constexpr double kMusicLoopSeconds = 8.0;  // four bars at 120 beats per minute

// One clip per name of kBuiltinEffectNames, in that order.
std::vector<Clip> SynthesizeEffectClips();
// A cheerful loop: bass, chord pad, arpeggio, a little melody and drums, kMusicLoopSeconds long.
Clip SynthesizeMusicLoop();

}  // namespace eng::audio
